// SceneLoader: a change fades out, cleans up (pause, time scale, level, pools), swaps the scene,
// waits two frames and fades in; a scene that cannot be loaded leaves a usable game.
#include "game/services/scene_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Adds pools and a loader to the service rig and starts with a current scene called "Old". The
// packaged test scene is named "Empty", so comparing scene_name() with either name tells a test
// whether the swap has happened yet.
struct LoaderRig : ServiceRig {
    LoaderRig() {
        register_engine_classes();
        install_scene_loader(graph);
        pools = graph.root()->add_child(std::make_unique<Pools>());
        loader = graph.root()->add_child(std::make_unique<SceneLoader>());
        graph.change_scene_to_node(std::make_unique<Node>("Old"));
        graph.step_physics(1);
        // Clearing comes last, after the setup scene and one step, so changes() holds only what
        // the test itself causes.
        log->clear();
    }
    std::string scene_name() const { return graph.current_scene()->name(); }
    /// Lines of the two scene-change signals only.
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (const std::string& line : log->lines) {
            // Both signals share this prefix and carry the path in brackets, so a test can compare
            // the whole sequence, as in "scene_change_started(scenes/test/empty)".
            if (line.starts_with("scene_change_")) out.push_back(line);
        }
        return out;
    }
    /// Frames until the change ends (at most `limit`), recording the fade's opacity.
    int run_change(std::vector<float>* alphas = nullptr, int limit = 200) {
        // Each opacity is read after its step, so entry 0 is the state after one frame. The limit
        // keeps a stuck change from hanging the suite, which is why tests that care check
        // is_busy() afterwards. With no change running it returns 0 and records nothing.
        int frames = 0;
        while (loader->is_busy() && frames < limit) {
            graph.step_physics(1);
            ++frames;
            if (alphas) alphas->push_back(loader->fade_alpha());
        }
        return frames;
    }
    Pools* pools = nullptr;
    SceneLoader* loader = nullptr;
};

TEST(SceneLoader, FadeLayerCoversEverythingAndStartsClear) {
    LoaderRig rig;
    ScreenLayer* layer = rig.loader->fade_layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->layer, 128);
    Panel* rect = rig.loader->fade_rect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->parent(), layer);
    EXPECT_EQ(rect->rect(), Rect2(0.0f, 0.0f, 480.0f, 270.0f));
    EXPECT_EQ(rig.loader->fade_alpha(), 0.0f);
    Label* tagline = rig.loader->tagline();
    ASSERT_NE(tagline, nullptr);
    EXPECT_EQ(tagline->parent(), rect) << "the tagline fades with the rectangle";
    EXPECT_EQ(tagline->text(), "UI_TITLE_TAGLINE");
    EXPECT_EQ(tagline->rect(), Rect2(0.0f, 0.0f, 480.0f, 270.0f));
    EXPECT_EQ(tagline->horizontal_alignment(), HALIGN_CENTER);
    EXPECT_EQ(tagline->vertical_alignment(), VALIGN_CENTER);
    EXPECT_EQ(tagline->theme_color("font_color"), Color(1.0f, 0.72f, 0.18f, 1.0f));
    EXPECT_EQ(tagline->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    EXPECT_FALSE(rig.loader->blocks_mouse());
}

TEST(SceneLoader, TheBlackScreenAndItsTaglineAreDrawnAboveEverything) {
    LoaderRig rig;
    // A duration of zero makes the screen black at once, so the draw list can be collected without
    // stepping a frame.
    rig.loader->change_scene("scenes/test/empty", 0.0);
    const DrawList& list = rig.graph.extension<Viewport>().collect_draw_list();
    size_t commands = 0;
    bool textured = false;
    for (const DrawCommand& command : list.commands) {
        if (command.layer != 128) continue;
        ++commands;
        textured = textured || command.texture != nullptr;
    }
    EXPECT_GE(commands, 2u) << "the rectangle and the tagline's glyphs";
    EXPECT_TRUE(textured) << "the tagline is text from the font atlas";
    ASSERT_FALSE(list.commands.empty());
    // The list must also end on the fade layer, since a later command from another layer would be
    // painted over the black.
    EXPECT_EQ(list.commands.back().layer, 128);
}

TEST(SceneLoader, AChangeFadesOutSwapsWaitsTwoFramesAndFadesIn) {
    LoaderRig rig;
    rig.loader->change_scene("scenes/test/empty", 0.25);
    EXPECT_TRUE(rig.loader->is_busy());
    EXPECT_TRUE(rig.loader->blocks_mouse());
    // The started signal is sent inside change_scene() itself, because no frame has been stepped
    // yet.
    EXPECT_EQ(rig.changes(), (std::vector<std::string>{"scene_change_started(scenes/test/empty)"}));

    std::vector<float> alphas;
    std::vector<std::string> scenes;
    // Steps by hand instead of using run_change(), because the scene name is needed beside the
    // opacity. Index i of both vectors describes the same frame.
    while (rig.loader->is_busy() && alphas.size() < 200) {
        rig.graph.step_physics(1);
        alphas.push_back(rig.loader->fade_alpha());
        scenes.push_back(rig.scene_name());
    }
    ASSERT_FALSE(rig.loader->is_busy());
    // The old scene shows until the screen is black, the new one only once it is.
    size_t first_new = 0;
    while (first_new < scenes.size() && scenes[first_new] == "Old") ++first_new;
    // If the scene never changed, first_new equals the vector's size, and stopping here prevents
    // the reads of alphas[first_new] below from running past the end.
    ASSERT_LT(first_new, scenes.size());
    EXPECT_EQ(scenes.back(), "Empty");
    EXPECT_FLOAT_EQ(alphas[first_new], 1.0f);
    for (size_t i = 1; i < first_new; ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
    // A fade of 0.25 s at 60 frames a second is 15 frames, so the first new scene may appear at an
    // index from 13 to 17.
    EXPECT_NEAR(static_cast<double>(first_new), 15.0, 2.0) << "a quarter second at 60 fps";
    EXPECT_FLOAT_EQ(alphas.back(), 0.0f);
    EXPECT_FALSE(rig.loader->blocks_mouse());
    EXPECT_EQ(rig.changes(),
              (std::vector<std::string>{"scene_change_started(scenes/test/empty)",
                                        "scene_change_finished(scenes/test/empty)"}));
}

TEST(SceneLoader, EveryChangeLeavesTheGameUnpausedAtNormalSpeedWithTheLevelEnded) {
    // One request and its expected outcome. The failing path must keep the old scene and log an
    // error, while every other expectation in the loop is shared by both cases.
    struct Case {
        const char* path;
        const char* scene_after;
        bool error_line;
    };
    const Case cases[] = {
        {"scenes/test/empty", "Empty", false},
        {"scenes/test/no_such_scene", "Old", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A new rig for each case keeps the pause, time scale and scene of one case out of the
        // next.
        LoaderRig rig;
        rig.state->in_level = true;
        rig.graph.set_time_scale(0.05);
        // If the fade stopped with the pause, the loader would still be busy after the 200 frames
        // that run_change() allows.
        rig.graph.set_paused(true);  // the fade runs while paused
        LogCapture log;
        rig.loader->change_scene(c.path, 0.1);
        rig.run_change();
        EXPECT_FALSE(rig.loader->is_busy());
        EXPECT_EQ(rig.scene_name(), c.scene_after);
        EXPECT_FALSE(rig.graph.is_paused());
        EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);
        EXPECT_FALSE(rig.state->in_level);
        // Comparing with the flag checks both directions: the missing scene must log this message
        // and the good one must not.
        EXPECT_EQ(log.contains(std::string("SceneLoader: cannot load ") + c.path + " ("),
                  c.error_line);
        EXPECT_EQ(rig.changes().back(), std::string("scene_change_finished(") + c.path + ")")
            << "a failed change still finishes";
        EXPECT_FLOAT_EQ(rig.loader->fade_alpha(), 0.0f);
    }
}

TEST(SceneLoader, AFailedChangeLeavesTheLoaderReadyForTheNextOne) {
    LoaderRig rig;
    rig.loader->change_scene("scenes/test/no_such_scene", 0.0);
    rig.run_change();
    rig.loader->change_scene("scenes/test/empty", 0.0);
    // Shows that the failed change released the busy state. Otherwise this request would be
    // dropped like any other made during a change.
    EXPECT_TRUE(rig.loader->is_busy());
    rig.run_change();
    EXPECT_EQ(rig.scene_name(), "Empty");
}

TEST(SceneLoader, PooledNodesAreAllGivenBackBeforeTheSceneChanges) {
    LoaderRig rig;
    Node* shot = rig.pools->spawn("scenes/test/empty");
    ASSERT_NE(shot, nullptr);
    rig.graph.step_physics(1);
    ASSERT_TRUE(Pools::is_active(shot));
    rig.loader->change_scene("scenes/test/empty", 0.05);
    // The check runs before each step, so the frame that swaps the scene is not tested for an
    // active node. The busy test ends the loop if the change finishes without replacing "Old".
    while (rig.scene_name() == "Old" && rig.loader->is_busy()) {
        EXPECT_TRUE(Pools::is_active(shot)) << "released only once the screen is black";
        rig.graph.step_physics(1);
    }
    // The pointer is still used after the swap, which relies on the pool keeping a released node
    // for reuse instead of freeing it. The free count of one below confirms that it went back.
    EXPECT_FALSE(Pools::is_active(shot));
    EXPECT_EQ(rig.pools->free_count("scenes/test/empty"), 1u);
}

TEST(SceneLoader, AnInstantChangeStillWaitsTwoFramesBeforeItFinishes) {
    LoaderRig rig;
    std::vector<float> alphas;
    rig.loader->change_scene("scenes/test/empty", 0.0);
    EXPECT_FLOAT_EQ(rig.loader->fade_alpha(), 1.0f) << "black at once";
    // The first step swaps the scene but stays black and busy. The second completes the wait, and
    // the fade in, also of zero length, clears the screen in that same step.
    rig.graph.step_physics(1);
    EXPECT_EQ(rig.scene_name(), "Empty");
    EXPECT_TRUE(rig.loader->is_busy());
    EXPECT_FLOAT_EQ(rig.loader->fade_alpha(), 1.0f);
    rig.graph.step_physics(1);
    EXPECT_FALSE(rig.loader->is_busy());
    EXPECT_FLOAT_EQ(rig.loader->fade_alpha(), 0.0f);
    EXPECT_EQ(rig.changes().size(), 2u);
}

TEST(SceneLoader, ASecondRequestDuringAChangeIsDropped) {
    LoaderRig rig;
    rig.loader->change_scene("scenes/test/empty", 0.1);
    // Two frames into a fade of about six (0.1 s at 60 fps), so the second request arrives while
    // the first is still fading out.
    rig.graph.step_physics(2);
    rig.loader->change_scene("scenes/main", 0.0);
    rig.run_change();
    EXPECT_EQ(rig.scene_name(), "Empty");
    // The exact list shows that the second request is neither queued for later nor announced by a
    // signal.
    EXPECT_EQ(rig.changes(),
              (std::vector<std::string>{"scene_change_started(scenes/test/empty)",
                                        "scene_change_finished(scenes/test/empty)"}));
}

TEST(SceneLoader, ReloadRunsOnlyWhereNetIsTheAuthority) {
    LoaderRig rig;
    // The rig's "Old" node was built in code, so a scene is first loaded by path to give the
    // reload something to repeat.
    rig.loader->change_scene("scenes/test/empty", 0.0);
    rig.run_change();
    rig.log->clear();
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.loader->reload_current_scene(0.0);
    // A client's request is refused immediately, so there is nothing to step before checking.
    EXPECT_FALSE(rig.loader->is_busy());
    EXPECT_TRUE(rig.changes().empty());

    rig.net->set_mode(Net::Mode::SERVER);
    // Kept only to compare addresses. It must not be dereferenced after the change, which replaces
    // that scene.
    Node* before = rig.graph.current_scene();
    rig.loader->reload_current_scene(0.0);
    rig.run_change();
    EXPECT_EQ(rig.changes().front(), "scene_change_started(scenes/test/empty)");
    EXPECT_NE(rig.graph.current_scene(), before) << "a fresh copy of the scene";
}

}  // namespace
}  // namespace tarvik
