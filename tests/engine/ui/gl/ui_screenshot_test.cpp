// A sample panel holding every widget, drawn through the real path (draw collector, GL
// renderer under SDL's offscreen driver) and checked at pixels the layout fixes. The theme uses
// flat, borderless boxes in distinct colours so each probe names one widget.
#include <gtest/gtest.h>

#include <memory>

#include "../../render/gl/offscreen_display.h"
#include "engine/render/texture.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/check_button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_list.h"
#include "engine/ui/option_popup.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"

namespace tarvik {
namespace {

// One themed panel is rendered into an image and probed at single pixels, each widget part having
// its own colour. flat() makes the style boxes, sample_theme() puts them together, and setting
// that theme on the panel is enough for the widgets below it to use it. frame() steps the graph
// and draws its current draw list, and has_color() compares one pixel. Most probe positions are
// worked out from screen_rect() after a frame, so they move with the layout rather than with font
// sizes.
const Color PANEL = Color::rgba8(40, 40, 120);
const Color NORMAL = Color::rgba8(200, 60, 60);
const Color PRESSED = Color::rgba8(60, 200, 60);
const Color FOCUS = Color::rgba8(250, 250, 0);
const Color TRACK = Color::rgba8(20, 20, 20);
const Color FILLED = Color::rgba8(0, 200, 200);
const Color GRABBER = Color::rgba8(255, 255, 255);
const Color CHECK = Color::rgba8(255, 128, 0);
const Color FIELD = Color::rgba8(90, 0, 90);
const Color POPUP = Color::rgba8(0, 90, 0);
const Color PICTURE = Color::rgba8(255, 0, 255);

// The margin is the space between the box's edge and its content. Probes 1 or 2 px inside a box
// with the default of 3 therefore hit the plain fill and never the text.
std::shared_ptr<StyleBox> flat(Color fill, float margin = 3) {
    auto box = std::make_shared<StyleBox>();
    box->bg_color = fill;
    box->set_content_margin_all(margin);
    return box;
}

std::shared_ptr<Theme> sample_theme() {
    auto t = std::make_shared<Theme>();
    t->set_stylebox("panel", "PanelContainer", flat(PANEL, 4));
    // The three states share one colour so that a probe does not depend on where the pointer
    // happens to be.
    for (const char* state : {"normal", "hover", "disabled"}) {
        t->set_stylebox(state, "Button", flat(NORMAL));
    }
    t->set_stylebox("pressed", "Button", flat(PRESSED));
    t->set_stylebox("hover_pressed", "Button", flat(PRESSED));
    auto focus = flat(FOCUS);
    // The focus box is drawn over the button's own box, so its centre has to stay open or the
    // button's colour would be covered.
    focus->draw_center = false;
    focus->border_color = FOCUS;
    focus->set_border_width_all(1);
    t->set_stylebox("focus", "Button", focus);
    t->set_color("check_color", "CheckButton", CHECK);
    // With the button's margin of 3 the check box spans x 3 to 11, and its middle is at 3 + 4 = 7.
    t->set_constant("check_size", "CheckButton", 8);
    t->set_stylebox("slider", "Slider", flat(TRACK, 0));
    t->set_stylebox("grabber_area", "Slider", flat(FILLED, 0));
    t->set_stylebox("grabber", "Slider", flat(GRABBER, 0));
    t->set_stylebox("normal", "LineEdit", flat(FIELD));
    t->set_stylebox("panel", "OptionPopup", flat(POPUP, 2));
    // The selected row has the popup's own colour, so the popup probes read the same whichever row
    // is selected.
    t->set_stylebox("item_selected", "OptionPopup", flat(POPUP, 1));
    // Set on the base type, this gap applies to the column and to the row alike.
    t->set_constant("separation", "BoxContainer", 2);
    return t;
}

struct UiScreenshot : testing::Test {
    void SetUp() override {
        // The skip returns from SetUp() at once, so the router is not attached and the test body
        // does not run on machines without GL.
        if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
        GuiRouter::of(graph).attach(display.input);
    }
    Image frame() {
        graph.step_physics(1);
        return display.draw(graph.extension<Viewport>().collect_draw_list());
    }
    // Declared before the graph, so the display and the input inside it outlive the graph whose
    // router is attached to that input.
    OffscreenDisplay display;
    SceneGraph graph;
};

// Returning an AssertionResult lets a failed probe print its position and the colour really found
// there.
testing::AssertionResult has_color(const Image& picture, Vector2 at, Color color) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // Adding 0.5 rounds to the nearest byte; a plain cast could turn 39.999 into 39 instead of 40.
    const auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
    if (pixel_near(picture, x, y, byte(color.r), byte(color.g), byte(color.b))) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "at " << x << "," << y << ": " << rgba_text(picture, x, y);
}

TEST_F(UiScreenshot, SamplePanelWithEveryWidget) {
    auto* panel = graph.root()->add_new_child<PanelContainer>();
    panel->set_theme(sample_theme());
    panel->set_position({10, 10});
    // Only the width is fixed. The height of 0 leaves the panel as tall as its column needs.
    panel->set_custom_minimum_size({200, 0});
    auto* column = panel->add_new_child<VBoxContainer>();

    auto* title = column->add_new_child<Label>("Sample");
    auto* plain = column->add_new_child<Button>("Plain");
    plain->set_custom_minimum_size({0, 18});
    auto* row = column->add_new_child<HBoxContainer>();
    auto group = std::make_shared<ButtonGroup>();
    Button* tabs[2];
    for (int i = 0; i < 2; ++i) {
        tabs[i] = row->add_new_child<Button>(i == 0 ? "Left" : "Right");
        tabs[i]->set_button_group(group);
        // Both tabs expand, so they split the row's 192 px evenly: (192 - 2) / 2 = 95 each.
        tabs[i]->set_h_size_flags(Control::SIZE_EXPAND_FILL);
    }
    tabs[1]->set_pressed_no_signal(true);
    auto* check = column->add_new_child<CheckButton>("Check");
    check->set_pressed_no_signal(true);
    auto* slider = column->add_new_child<Slider>();
    slider->set_custom_minimum_size({0, 12});
    slider->set_range(0, 1, 0.25);
    slider->set_value_no_signal(0.5);
    auto* options = column->add_new_child<OptionList>();
    options->set_auto_translate(false);
    options->add_item("First");
    options->add_item("Second");
    auto* field = column->add_new_child<LineEdit>();
    field->set_placeholder_text("ABCD");
    field->set_max_length(4);
    auto* picture = column->add_new_child<PictureRect>();
    // A texture of 8 x 8 is far narrower than the 192 px column, which leaves panel showing on
    // both sides of it.
    picture->set_texture(Texture::from_image(Image(8, 8, PICTURE)));
    auto* scroll = column->add_new_child<ScrollContainer>();
    scroll->set_custom_minimum_size({0, 20});
    auto* grid = scroll->add_new_child<GridContainer>();
    grid->set_columns(2);
    // Six buttons in two columns make three rows of at least 14 px, more than the 20 px of the
    // scroll area, so there is something to scroll.
    for (int i = 0; i < 6; ++i) grid->add_new_child<Button>()->set_custom_minimum_size({0, 14});
    // Scrolling by 10 leaves the lower part of the first row at the top of the area, where the
    // probe expects a button.
    scroll->set_scroll_vertical(10);
    plain->grab_focus();

    // The frame is drawn before any rectangle is read, so the probes use the same layout as the
    // picture.
    const Image picture_frame = frame();
    const Rect2 p = panel->screen_rect();
    EXPECT_EQ(p.position, Vector2(10, 10));
    EXPECT_EQ(p.size.x, 200.0f);
    EXPECT_TRUE(has_color(picture_frame, p.position + Vector2{1, 1}, PANEL));
    EXPECT_TRUE(
        has_color(picture_frame, Vector2(9, 9), Color::rgba8(10, 20, 30)));  // outside: background
    // The label sits first, 4 px in; its text draws some pixels that are not the panel's.
    const Rect2 t = title->screen_rect();
    EXPECT_EQ(t.position, Vector2(14, 14));
    int ink = 0;
    for (int y = static_cast<int>(t.position.y); y < static_cast<int>(t.end().y); ++y) {
        for (int x = static_cast<int>(t.position.x); x < static_cast<int>(t.end().x); ++x) {
            // A pixel counts as ink when it is not within 10 of the panel's colour. Counting
            // avoids tying the test to the shapes of the glyphs.
            ink += pixel_near(picture_frame, x, y, 40, 40, 120, 10) ? 0 : 1;
        }
    }
    EXPECT_GT(ink, 10);
    // The focused button: its box with the focus frame on its outer ring.
    const Rect2 b = plain->screen_rect();
    // The panel's 200 px less its margin of 4 on each side leaves 192 for the column.
    EXPECT_EQ(b.size, Vector2(192, 18));
    EXPECT_TRUE(has_color(picture_frame, b.position, FOCUS));
    // Two pixels in is past the 1 px focus frame but still before the text, so the button's own
    // fill shows.
    EXPECT_TRUE(has_color(picture_frame, b.position + Vector2{2, 2}, NORMAL));
    // The exclusive pair: the right one down, and each half the row.
    const Rect2 l = tabs[0]->screen_rect(), r = tabs[1]->screen_rect();
    EXPECT_EQ(l.size.x, 95.0f);
    EXPECT_EQ(r.position.x, l.end().x + 2);
    EXPECT_TRUE(has_color(picture_frame, l.position + Vector2{1, 1}, NORMAL));
    EXPECT_TRUE(has_color(picture_frame, r.position + Vector2{1, 1}, PRESSED));
    // The check button is on, so its box is filled inside.
    const Rect2 c = check->screen_rect();
    EXPECT_TRUE(has_color(picture_frame, c.position + Vector2{3 + 4, c.size.y / 2}, CHECK));
    // The slider at one half: filled on the left, the bare track on the right.
    const Rect2 s = slider->screen_rect();
    const float track_y = s.position.y + s.size.y / 2;
    // The probes stay 10 px from the ends, well away from the grabber, which sits in the middle at
    // this value.
    EXPECT_TRUE(has_color(picture_frame, Vector2(s.position.x + 10, track_y), FILLED));
    EXPECT_TRUE(has_color(picture_frame, Vector2(s.end().x - 10, track_y), TRACK));
    EXPECT_TRUE(
        has_color(picture_frame, Vector2(s.position.x + s.size.x / 2, s.position.y + 1), GRABBER));
    // The text field and the picture, centred at its own size.
    EXPECT_TRUE(has_color(picture_frame, field->screen_rect().position + Vector2{1, 1}, FIELD));
    const Rect2 pic = picture->screen_rect();
    EXPECT_TRUE(has_color(picture_frame,
                          Vector2(pic.position.x + pic.size.x / 2, pic.position.y + 4), PICTURE));
    // The picture covers only x 92 to 100 of its 192 px rectangle, so 2 px in the panel is still
    // visible.
    EXPECT_TRUE(has_color(picture_frame, Vector2(pic.position.x + 2, pic.position.y + 4), PANEL));
    // The scroll area shows its content from 10 px down and nothing outside itself.
    const Rect2 area = scroll->screen_rect();
    EXPECT_EQ(area.size.y, 20.0f);
    EXPECT_TRUE(
        has_color(picture_frame, area.position + Vector2{1, 1}, NORMAL));  // first row, scrolled
    // Content that was not clipped would show button colour here and in the next probe. Both
    // points are panel: the margin under the last child, and the 2 px gap above it.
    EXPECT_TRUE(has_color(picture_frame, Vector2(area.position.x + 1, area.end().y + 1), PANEL));
    EXPECT_TRUE(has_color(picture_frame, Vector2(area.position.x + 1, area.position.y - 1), PANEL));

    // The option list's popup opens below it, over whatever is there.
    options->grab_focus();
    options->show_popup();
    // Probing a popup that never opened would only give misleading colour failures, so the test
    // stops here.
    ASSERT_TRUE(options->is_popup_open());
    const Image with_popup = frame();
    const Rect2 o = options->screen_rect();
    // Without the popup this row of pixels is the gap between the list and the field, and would
    // show the panel. The probes near both ends also check that the popup spans the list's width.
    EXPECT_TRUE(has_color(with_popup, Vector2(o.position.x + 1, o.end().y + 1), POPUP));
    EXPECT_TRUE(has_color(with_popup, Vector2(o.end().x - 1, o.end().y + 1), POPUP));
}

}  // namespace
}  // namespace tarvik
