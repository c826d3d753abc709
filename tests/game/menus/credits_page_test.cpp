// The credits page: its text from the credit files, the slow scroll, and the reader's own
// scrolling, after which the automatic scroll waits and goes on from where the reader left it.
#include "game/menus/credits_page.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../../engine/ui/widget_test_events.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/scroll_container.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

struct CreditsRig {
    CreditsRig() {
        register_engine_classes();  // the picture formats, for the icons
        register_game_classes();
        TranslationServer::instance().load_translations();
        TranslationServer::instance().set_locale("en");
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
    }
    /// A page over the given files (absolute paths in the temporary folder), opened.
    CreditsPage* open(std::vector<std::string> files) {
        auto page = std::make_unique<CreditsPage>();
        page->credit_files = std::move(files);
        page->hide();
        CreditsPage* p = graph.root()->add_child(std::move(page));
        p->open();
        graph.step_physics(1);
        return p;
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(user.file(name)) << text;
        return user.file(name);
    }
    void send(InputEvent event) { input.parse_event(event); }

    testing::TempUserDir user;
    Input input;
    SceneGraph graph;
};

TEST(CreditsPage, ShowsTheFilesTrimmedAndJoinedOrSaysTheyAreMissing) {
    CreditsRig rig;
    const std::string a = rig.write("a.txt", "\n  Alpha team\n\n");
    const std::string b = rig.write("b.txt", "Beta\n");
    CreditsPage* both = rig.open({a, rig.user.file("missing.txt"), b});
    EXPECT_EQ(both->text_label()->text(), "Alpha team\n\nBeta\n");
    EXPECT_FALSE(both->text_label()->auto_translate());

    CreditsPage* none = rig.open({rig.user.file("missing.txt")});
    EXPECT_EQ(none->text_label()->text(), "The credits could not be found.");
}

TEST(CreditsPage, ScrollsByItselfAndWaitsAfterTheReaderScrolls) {
    CreditsRig rig;
    std::string text;
    for (int i = 0; i < 120; ++i) text += "Line " + std::to_string(i) + "\n";
    CreditsPage* page = rig.open({rig.write("long.txt", text)});
    ScrollContainer* area = page->scroll_area();
    ASSERT_GT(area->max_scroll(), 100.0f);

    rig.graph.step_physics(120);  // two seconds at 12 px/s
    EXPECT_NEAR(area->scroll_vertical(), 24.0f, 1.0f);

    rig.send(ui_test::key(Key::UP));  // one step back, and the focus stays where it was
    EXPECT_NEAR(area->scroll_vertical(), 0.0f, 1.0f);
    EXPECT_DOUBLE_EQ(page->waiting(), 3.0);
    rig.send(ui_test::key(Key::DOWN, true, true));  // repeats scroll too
    rig.send(ui_test::key(Key::DOWN, true, true));
    const float left_at = area->scroll_vertical();
    EXPECT_NEAR(left_at, 48.0f, 1.0f);
    rig.graph.step_physics(170);  // still waiting
    EXPECT_FLOAT_EQ(area->scroll_vertical(), left_at);
    rig.graph.step_physics(70);  // the wait is over: on from where the reader left it
    EXPECT_GT(area->scroll_vertical(), left_at);
    EXPECT_LT(area->scroll_vertical(), left_at + 16.0f);

    // At the end it stays; reopening starts at the top again.
    page->scroll_speed = 6000.0;
    rig.graph.step_physics(30);
    EXPECT_FLOAT_EQ(area->scroll_vertical(), area->max_scroll());
    page->close();
    page->open();
    EXPECT_FLOAT_EQ(area->scroll_vertical(), 0.0f);
}

}  // namespace
}  // namespace tarvik
