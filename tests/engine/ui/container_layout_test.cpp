// Where containers put their children: positions and sizes for a set of children with their
// minimum sizes and size flags.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/center_container.h"
#include "engine/ui/control.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"

namespace tarvik {
namespace {

// Small trees of controls are built without a scene graph or input, given a size, and their
// children's rectangles compared with worked-out ones. The rectangles are read straight after
// set_size(), with no frame step between, so layout has to be up to date whenever rect() is
// called. Boxes run through one table for both directions, with Child describing an entry along
// the main axis. Grids, single-child containers and plain anchored controls are built by hand in
// their own tests.
struct Child {
    Vector2 min;
    int flags;  ///< along the box's axis
    // The weight of this child's share among its expanding siblings; the cases without EXPAND
    // leave it at 1.
    float ratio = 1.0f;
};

Control* add_child_control(Control* parent, Vector2 min, int h_flags, int v_flags) {
    auto* c = parent->add_new_child<Control>();
    c->set_custom_minimum_size(min);
    c->set_h_size_flags(h_flags);
    c->set_v_size_flags(v_flags);
    return c;
}

TEST(ContainerLayout, BoxesPlaceChildrenBySizeFlags) {
    constexpr int F = Control::SIZE_FILL, E = Control::SIZE_EXPAND, EF = Control::SIZE_EXPAND_FILL;
    constexpr int C = Control::SIZE_SHRINK_CENTER, END = Control::SIZE_SHRINK_END;
    struct Case {
        const char* name;
        bool vertical;
        int alignment;
        std::vector<Child> children;
        // Expanding children share what is left after the gap, not after their minimums: (100 - 2)
        // / 2 = 49 each, whether they need 10 or 30. A minimum of 80 is above 49, so that child
        // keeps 80 and the other gets 98 - 80 = 18. Ratios 1 and 3 split 98 into 24.5 and 73.5;
        // the edge lands on whole pixels, giving 25 and 73.
        std::vector<Rect2> expected;  ///< in a 100 x 40 (horizontal) or 40 x 100 box, gap 2
    };
    // Packed children take 10 + 2 + 20 = 32 of 100, which leaves 68: centring starts them at 34,
    // end alignment at 68. Once a child expands nothing is left to align, so the middle child gets
    // 100 - 20 - 4 = 76 although the box is centred. A child that expands without filling owns the
    // 88 px from x = 12, and its 20 px sit in the middle of them, at 12 + 34 = 46. In the column
    // the second child's share runs from 12 to 100, so its end-aligned 10 px start at 90.
    const Case cases[] = {
        {"packed at the start",
         false,
         BoxContainer::ALIGNMENT_BEGIN,
         {{{10, 5}, F}, {{20, 5}, F}},
         {{0, 0, 10, 40}, {12, 0, 20, 40}}},
        {"packed at the centre",
         false,
         BoxContainer::ALIGNMENT_CENTER,
         {{{10, 5}, F}, {{20, 5}, F}},
         {{34, 0, 10, 40}, {46, 0, 20, 40}}},
        {"packed at the end",
         false,
         BoxContainer::ALIGNMENT_END,
         {{{10, 5}, F}, {{20, 5}, F}},
         {{68, 0, 10, 40}, {80, 0, 20, 40}}},
        {"one child takes the rest",
         false,
         BoxContainer::ALIGNMENT_CENTER,
         {{{10, 5}, F}, {{20, 5}, EF}, {{10, 5}, F}},
         {{0, 0, 10, 40}, {12, 0, 76, 40}, {90, 0, 10, 40}}},
        {"expanding without fill shrinks in its share",
         false,
         BoxContainer::ALIGNMENT_BEGIN,
         {{{10, 5}, F}, {{20, 5}, E | C}},
         {{0, 0, 10, 40}, {46, 0, 20, 40}}},
        {"stretch ratios split the rest",
         false,
         BoxContainer::ALIGNMENT_BEGIN,
         {{{0, 5}, EF, 1.0f}, {{0, 5}, EF, 3.0f}},
         {{0, 0, 25, 40}, {27, 0, 73, 40}}},
        {"expanding children split evenly whatever their contents",
         false,
         BoxContainer::ALIGNMENT_BEGIN,
         {{{10, 5}, EF}, {{30, 5}, EF}},
         {{0, 0, 49, 40}, {51, 0, 49, 40}}},
        {"a share below a minimum keeps the minimum",
         false,
         BoxContainer::ALIGNMENT_BEGIN,
         {{{80, 5}, EF}, {{5, 5}, EF}},
         {{0, 0, 80, 40}, {82, 0, 18, 40}}},
        {"a column with an end-aligned child",
         true,
         BoxContainer::ALIGNMENT_BEGIN,
         {{{10, 10}, F}, {{10, 10}, E | END}},
         {{0, 0, 40, 10}, {0, 90, 40, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One branch is converted by hand because unique_ptrs to two different box types have no
        // common type for the conditional operator; the other branch then converts by itself.
        std::unique_ptr<BoxContainer> box =
            c.vertical ? std::unique_ptr<BoxContainer>(std::make_unique<VBoxContainer>())
                       : std::make_unique<HBoxContainer>();
        box->set_separation(2);
        box->set_alignment(c.alignment);
        std::vector<Control*> kids;
        for (const Child& child : c.children) {
            // The case's flags go on the box's own axis. The cross axis is set to fill, which is
            // why the expected rectangles are 40 across whatever the child's minimum.
            Control* k =
                c.vertical
                    ? add_child_control(box.get(), child.min, Control::SIZE_FILL, child.flags)
                    : add_child_control(box.get(), child.min, child.flags, Control::SIZE_FILL);
            k->set_stretch_ratio(child.ratio);
            kids.push_back(k);
        }
        // The long side of 100 follows the box's direction, so both directions can use the same
        // arithmetic.
        box->set_size(c.vertical ? Vector2{40, 100} : Vector2{100, 40});
        for (size_t i = 0; i < kids.size(); ++i) EXPECT_EQ(kids[i]->rect(), c.expected[i]) << i;
    }
}

TEST(ContainerLayout, BoxMinimumSizeSumsChildrenAndGaps) {
    VBoxContainer box;
    box.set_separation(3);
    add_child_control(&box, {10, 20}, Control::SIZE_FILL, Control::SIZE_FILL);
    add_child_control(&box, {30, 5}, Control::SIZE_FILL, Control::SIZE_FILL);
    add_child_control(&box, {50, 50}, Control::SIZE_FILL, Control::SIZE_FILL)->hide();
    // The width is the widest visible child, 30, and the height is 20 + 3 + 5 = 28. The hidden
    // child adds neither its size nor a second gap.
    EXPECT_EQ(box.combined_minimum_size(), Vector2(30, 28));
    // A box never gets smaller than its children need.
    box.set_size({5, 5});
    EXPECT_EQ(box.size(), Vector2(30, 28));
}

TEST(ContainerLayout, GridSizesColumnsAndRowsByTheirLargestCells) {
    GridContainer grid;
    grid.set_columns(2);
    grid.set_separation(3, 1);
    // Five cells in two columns fill three rows, the last one half empty. The largest cells give
    // column widths 15 and 20 and row heights 8, 6 and 7.
    const Vector2 mins[] = {{10, 5}, {20, 8}, {15, 4}, {5, 6}, {7, 7}};
    std::vector<Control*> cells;
    for (const Vector2 m : mins) {
        cells.push_back(add_child_control(&grid, m, Control::SIZE_FILL, Control::SIZE_FILL));
    }
    EXPECT_EQ(grid.combined_minimum_size(), Vector2(15 + 3 + 20, 8 + 1 + 6 + 1 + 7));
    // One expanding cell widens its whole column: 50 - 15 - 3 = 32, which the cell below it gets
    // too, though it only fills.
    cells[1]->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    // The height of 22 is one less than the minimum of 23; the rows keep their heights and the
    // last one still ends at 16 + 7 = 23.
    grid.set_size({50, 22});
    const Rect2 expected[] = {
        {0, 0, 15, 8}, {18, 0, 32, 8}, {0, 9, 15, 6}, {18, 9, 32, 6}, {0, 16, 15, 7}};
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->rect(), expected[i]) << i;
}

TEST(ContainerLayout, MarginCentreAndPanelContainersInsetTheirChildren) {
    MarginContainer margin;
    // The order is left, top, right, bottom: the child starts at (1, 2) and keeps 50 - 1 - 3 = 46
    // by 30 - 2 - 4 = 24. The same sums added to its 10 x 10 minimum give 14 x 16.
    margin.set_margins(1, 2, 3, 4);
    Control* filled = add_child_control(&margin, {10, 10}, Control::SIZE_FILL, Control::SIZE_FILL);
    margin.set_size({50, 30});
    EXPECT_EQ(filled->rect(), Rect2(1, 2, 46, 24));
    EXPECT_EQ(margin.combined_minimum_size(), Vector2(14, 16));

    CenterContainer centre;
    Control* centred = add_child_control(&centre, {11, 6}, Control::SIZE_FILL, Control::SIZE_FILL);
    centre.set_size({50, 30});
    // The child keeps its minimum size despite its fill flags. The horizontal offset (50 - 11) / 2
    // = 19.5 goes down to the whole pixel 19.
    EXPECT_EQ(centred->rect(), Rect2(19, 12, 11, 6));

    PanelContainer panel;
    auto box = std::make_shared<StyleBox>();
    box->set_content_margin_all(5);
    panel.add_theme_stylebox_override("panel", box);
    Control* inside =
        add_child_control(&panel, {4, 4}, Control::SIZE_SHRINK_END, Control::SIZE_FILL);
    panel.set_size({40, 20});
    // The style box's margins leave x 5 to 35 and y 5 to 15. The child's 4 px end at 35, so it
    // starts at 31, and it fills the height of 10.
    EXPECT_EQ(inside->rect(), Rect2(31, 5, 4, 10));
}

TEST(ContainerLayout, AnchorPresetsPlaceAControlInItsParent) {
    struct Case {
        Control::LayoutPreset preset;
        // The inset from the parent's edges: at the bottom right, 200 - 20 - 4 = 176 and 100 - 10
        // - 4 = 86. On the wide preset it comes off both ends, leaving 196, while the height stays
        // at the minimum of 10.
        float margin;
        Rect2 expected;  ///< a 20 x 10 control in a 200 x 100 parent
    };
    const Case cases[] = {
        {Control::PRESET_TOP_LEFT, 4, {4, 4, 20, 10}},
        {Control::PRESET_BOTTOM_RIGHT, 4, {176, 86, 20, 10}},
        {Control::PRESET_CENTER, 0, {90, 45, 20, 10}},
        {Control::PRESET_TOP_WIDE, 2, {2, 2, 196, 10}},
        {Control::PRESET_FULL_RECT, 0, {0, 0, 200, 100}},
        {Control::PRESET_CENTER_RIGHT, 0, {180, 45, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.preset));
        Control parent;
        parent.set_size({200, 100});
        Control* child = parent.add_new_child<Control>();
        child->set_custom_minimum_size({20, 10});
        child->set_anchors_and_offsets_preset(c.preset, c.margin);
        EXPECT_EQ(child->rect(), c.expected);
    }
}

TEST(ContainerLayout, AnchoredControlFollowsItsParentsResize) {
    Control parent;
    parent.set_size({100, 50});
    Control* child = parent.add_new_child<Control>();
    child->set_anchors_preset(Control::PRESET_FULL_RECT);
    child->set_offset(SIDE_LEFT, 10);
    // Offsets count from the anchored edge towards larger coordinates, so the right one must be
    // negative to lie inside the parent.
    child->set_offset(SIDE_RIGHT, -10);
    EXPECT_EQ(child->rect(), Rect2(10, 0, 80, 50));
    parent.set_size({60, 20});
    // Only the parent was resized. The two offsets stay 10 px each, so the width is 60 - 20 = 40.
    EXPECT_EQ(child->rect(), Rect2(10, 0, 40, 20));
}

}  // namespace
}  // namespace tarvik
