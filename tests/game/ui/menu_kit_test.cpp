// The menu kit's shared rules: which control takes the focus first, the page protocol (open,
// close, back), the stars of a rank, the safe-area edges and the number formats.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "../../engine/ui/widget_test_events.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/register_engine_classes.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "game/register_game_classes.h"
#include "game/ui/menu_page.h"
#include "game/ui/menu_ui.h"
#include "game/ui/overlay_screen.h"
#include "game/ui/safe_area.h"
#include "game/ui/safe_area_margin.h"
#include "game/ui/ui_strings.h"

namespace tarvik {
namespace {

// Joins an input, a graph and its GUI router, with one full-size control as the parent for the
// widgets under test. Events passed to send() go through the input to the router, so focus and
// back handling run without a window.
struct KitRig : ::testing::Test {
    void SetUp() override {
        register_engine_classes();  // the picture formats, for the icons
        register_game_classes();
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
        root = graph.root()->add_new_child<Control>();
        // The root fills the view, so a change of the view's size reaches the controls inside it.
        // The safe-area tests measure their edges against this control.
        root->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    }
    void send(InputEvent event) { input.parse_event(event); }
    Control* focused() { return GuiRouter::of(graph).focus_owner(); }

    Input input;
    SceneGraph graph;
    Control* root = nullptr;
};

// The root's children are, in order: the hidden box, the disabled button, the label, the nested
// box and the "later" button. The search has to pass over the first three and go down into the
// fourth.
TEST_F(KitRig, FirstFocusableSkipsHiddenBoxesDisabledButtonsAndTheRoot) {
    auto* hidden = root->add_new_child<VBoxContainer>();
    hidden->add_new_child<Button>("inside a hidden box");
    hidden->hide();
    auto* disabled = root->add_new_child<Button>("disabled");
    disabled->set_disabled(true);
    auto* label = root->add_new_child<Label>("a label takes no focus");
    (void)label;
    auto* nested = root->add_new_child<VBoxContainer>();
    auto* wanted = nested->add_new_child<Button>("first that qualifies");
    root->add_new_child<Button>("later");
    EXPECT_EQ(MenuUi::first_focusable(root), wanted);
    EXPECT_EQ(MenuUi::first_focusable(wanted), nullptr);  // never the root itself
    nested->hide();
    // With the nested box hidden as well, the answer moves on to child 4, the "later" button,
    // because a visible button inside a hidden box does not qualify.
    EXPECT_EQ(MenuUi::first_focusable(root)->name(), root->child(4)->name());
}

TEST_F(KitRig, FocusQuietlyIgnoresControlsOutsideTheTree) {
    auto loose = std::make_unique<Button>("loose");
    // This button has no parent and belongs to no graph. The call has to return without giving it
    // the focus, and must not break the later call for the button that is placed.
    MenuUi::focus_quietly(loose.get());
    EXPECT_EQ(focused(), nullptr);
    auto* placed = root->add_new_child<Button>("placed");
    MenuUi::focus_quietly(placed);
    EXPECT_EQ(focused(), placed);
}

// A minimal page that counts the runs of its hooks. Its own button comes after the frame's back
// button, which lets the test tell the default focus from one chosen through `default_focus`.
struct TestPage : MenuPage {
    void _build() override {
        content = make_frame("UI_OPTIONS");
        first = content->add_child(MenuUi::button("UI_PLAY", nullptr));
    }
    void _on_open() override { ++opened; }
    void _on_close() override { ++closed_work; }
    VBoxContainer* content = nullptr;
    Button* first = nullptr;
    int opened = 0;
    int closed_work = 0;
};

TEST_F(KitRig, PagesOpenFocusedAndABackEventClosesOnlyTheShownOne) {
    auto* a = root->add_new_child<TestPage>();
    auto* b = root->add_new_child<TestPage>();
    // Both pages start hidden, so that open() has something to do and at most one page is shown at
    // a time.
    a->hide();
    b->hide();
    int a_closed = 0, b_closed = 0;
    a->closed.connect([&] { ++a_closed; });
    b->closed.connect([&] { ++b_closed; });

    // Closing a hidden page must neither emit `closed` nor run its closing hook. Otherwise a
    // second close would repeat the work of the first.
    b->close();  // hidden: nothing
    EXPECT_EQ(b_closed, 0);
    EXPECT_EQ(b->closed_work, 0);
    a->open();
    EXPECT_EQ(a->opened, 1);
    // The frame's back button is the first focusable control.
    EXPECT_EQ(focused(), a->find_child("Back"));
    auto* title = dynamic_cast<Label*>(a->find_child("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "UI_OPTIONS");

    send(ui_test::key(Key::ESCAPE, true, true));  // a repeat is no back event
    EXPECT_TRUE(a->is_visible());
    // Backspace counts as a back event just as Escape does. It closes the shown page once, running
    // the hook and the signal one time each, and leaves the hidden page alone.
    send(ui_test::key(Key::BACKSPACE));
    EXPECT_FALSE(a->is_visible());
    EXPECT_EQ(a_closed, 1);
    EXPECT_EQ(a->closed_work, 1);
    EXPECT_EQ(b_closed, 0);
    send(ui_test::key(Key::ESCAPE));  // nothing shown: nothing closes
    EXPECT_EQ(a_closed, 1);
    EXPECT_EQ(b_closed, 0);

    // `default_focus` takes precedence over the search for the first focusable control, which
    // would have found the back button again.
    b->default_focus = b->first;
    b->open();
    EXPECT_EQ(focused(), b->first);
}

TEST_F(KitRig, SafeAreaEdgesTakeTheMarginAndDebugInsets) {
    auto* area = root->add_new_child<SafeArea>();
    area->margin = 4.0f;
    // The four numbers are read as the left, top, right and bottom insets, not as a position and a
    // size. Each is added to the margin of 4: the left gives 0 + 4 = 4, the top 20 + 4 = 24, the
    // right 4 and the bottom 10 + 4 = 14.
    area->debug_insets = Rect2(0, 20, 0, 10);
    // No step runs in this test, so the rectangle has to be recomputed by hand after the fields
    // change.
    area->update_rect();
    const Rect2 r = area->rect();
    const Rect2 parent = root->rect();
    EXPECT_FLOAT_EQ(r.position.x, 4.0f);
    EXPECT_FLOAT_EQ(r.position.y, 24.0f);
    EXPECT_FLOAT_EQ(parent.size.x - (r.position.x + r.size.x), 4.0f);
    EXPECT_FLOAT_EQ(parent.size.y - (r.position.y + r.size.y), 14.0f);

    auto* margin = root->add_new_child<SafeAreaMargin>();
    // With no insets, each of the two sides checked falls back to the container's default margin
    // of 8.
    EXPECT_EQ(margin->theme_constant("margin_left"), 8);
    EXPECT_EQ(margin->theme_constant("margin_bottom"), 8);
}

// A phone turned on its side moves its notch to another edge and changes the view's size at
// once; the debug insets stand in here for the device's, which a desktop build reports as 0.
TEST_F(KitRig, SafeAreaFollowsTheViewWhenItChangesSize) {
    auto made = std::make_unique<SafeArea>();
    // The fields are set before the area enters the tree, so the first step already lays it out
    // with them and no update_rect() is needed.
    made->margin = 4.0f;
    made->debug_insets = Rect2(0, 20, 0, 10);
    SafeArea* area = root->add_child(std::move(made));
    graph.step_physics(1);
    // Left, top, right and bottom: how far each edge lies inside the parent's.
    const auto edges = [&] {
        const Rect2 r = area->rect();
        const Vector2 parent = root->rect().size;
        return std::array<float, 4>{r.position.x, r.position.y,
                                    parent.x - (r.position.x + r.size.x),
                                    parent.y - (r.position.y + r.size.y)};
    };
    EXPECT_EQ(edges(), (std::array<float, 4>{4, 24, 4, 14}));

    area->debug_insets = Rect2(30, 0, 0, 6);  // the notch now on the left
    // The test makes no direct call to the area after changing the insets. The new view size alone
    // must make it read them again.
    graph.extension<Viewport>().set_view_size({585.0f, 270.0f});
    graph.step_physics(1);
    EXPECT_FLOAT_EQ(root->rect().size.x, 585.0f);
    // The new insets plus the margin of 4: left 30 + 4 = 34, top 0 + 4 = 4, right 4 and bottom 6 +
    // 4 = 10. The right and bottom are measured from the resized root, so an area that kept its
    // old width of the view would fail here.
    EXPECT_EQ(edges(), (std::array<float, 4>{34, 4, 4, 10}));
}

// An overlay with two buttons. The first counts its presses and is marked as the primary one by
// the last argument; the second has no action, since the test never presses it.
struct TestOverlay : OverlayScreen {
    void _build() override {
        add_button(
            "UI_PLAY", [this] { ++pressed; }, nullptr, true);
        add_button("UI_QUIT", nullptr);
    }
    int pressed = 0;
};

TEST_F(KitRig, AnOverlayStaysHiddenUntilPresentedThenFocusesItsFirstButton) {
    auto* overlay = root->add_new_child<TestOverlay>();
    EXPECT_FALSE(overlay->is_visible());
    // The overlay has to go on processing while the graph is paused, or its buttons could not
    // answer.
    EXPECT_EQ(overlay->process_mode(), ProcessMode::ALWAYS);
    overlay->present();
    // A fatal check, because the lines below take child 0 and use it without a further test.
    ASSERT_EQ(overlay->column()->child_count(), 2u);
    auto* first = dynamic_cast<Button*>(overlay->column()->child(0));
    EXPECT_EQ(focused(), first);
    EXPECT_EQ(first->theme_type_variation(), MenuUi::PRIMARY);
    EXPECT_GE(first->combined_minimum_size().x, 180.0f);
    // Enter goes to whichever control has the focus, so the press also proves that present() made
    // the button usable from the keyboard at once.
    send(ui_test::key(Key::ENTER));
    EXPECT_EQ(overlay->pressed, 1);
    overlay->dismiss();
    EXPECT_FALSE(overlay->is_visible());
}

TEST(MenuUi, RankStars) {
    struct Case {
        const char* rank;
        int stars;
    };
    // S and A both give three stars, and C and D both give one. The match is exact: a small "s",
    // an unknown letter and an empty rank give none.
    const Case cases[] = {{"S", 3}, {"A", 3}, {"B", 2}, {"C", 1},
                          {"D", 1}, {"", 0},  {"s", 0}, {"E", 0}};
    for (const Case& c : cases) EXPECT_EQ(MenuUi::rank_to_stars(c.rank), c.stars) << c.rank;
}

TEST(UiStrings, TimeFormatDropsFractionsAndNeverGoesNegative) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded: 59.9 stays "0:59". Minutes run on past the hour, so 3725 s,
    // which is 62 x 60 + 5, reads "62:05". Negative times and NaN, which compares false with
    // everything, both have to end as "0:00".
    const Case cases[] = {
        {59.9, "0:59"}, {3725.0, "62:05"}, {0.0, "0:00"},          {-5.0, "0:00"},
        {-0.5, "0:00"}, {60.0, "1:00"},    {std::nan(""), "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(UiStrings::format_time(c.seconds), c.text) << c.seconds;
}

TEST(UiStrings, CountFormatFillsOnlyItsOwnSequences) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Only %d and %% are replaced. Other sequences stay as written, as does a lone % at the end,
    // where no character follows to be examined. A text from a translation therefore cannot ask
    // for an argument that does not exist, as it could with printf.
    const Case cases[] = {
        {"Score %d", "Score 42"},
        {"%d%%", "42%"},
        {"100%% sure: %d", "100% sure: 42"},
        {"%s and %x stay", "%s and %x stay"},
        {"trailing %", "trailing %"},
        {"no number", "no number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UiStrings::format_count(c.text, 42), c.expected) << c.text;
}

TEST(UiStrings, LanguagesOfferFrenchThenEnglishByTheirOwnNames) {
    const auto& languages = UiStrings::languages();
    ASSERT_EQ(languages.size(), 2u);
    // The order is part of the contract, French first. Each name is written in its own language,
    // so it must not pass through the current locale.
    EXPECT_EQ(languages[0].first, "fr");
    EXPECT_EQ(languages[0].second, "Français");
    EXPECT_EQ(languages[1].first, "en");
    EXPECT_EQ(languages[1].second, "English");
}

}  // namespace
}  // namespace tarvik
