// One-shot graph timers and the Timer node, under pause and time scale.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Frames are counted from 1 here, so 0 is free to mean that the callback did not run.
constexpr uint64_t NEVER = 0;

TEST(SceneTimer, PauseAndTimeScaleDecideWhenItFires) {
    struct Case {
        const char* name;
        TimerOptions options;
        bool paused;
        double time_scale;
        uint64_t fires_in_frame;  // frame (one physics step each) in which it fires
    };
    // A frame advances 1/60 s, so 0.5 s takes 30 frames. The scale multiplies what each frame is
    // worth in game time: at 0.5 the timer needs 60 frames, at 2.0 it needs 15, and at 0.0 it gets
    // nowhere. Pause and scale are waived by separate options, so the last case has to set both.
    const Case cases[] = {
        {"half a second is 30 frames", {}, false, 1.0, 30},
        {"stops while paused", {}, true, 1.0, NEVER},
        {"runs while paused when asked", {.process_always = true}, true, 1.0, 30},
        {"game time runs at half speed", {}, false, 0.5, 60},
        {"real time ignores the scale", {.ignore_time_scale = true}, false, 0.5, 30},
        {"game time at double speed", {}, false, 2.0, 15},
        {"frozen game time never fires", {}, false, 0.0, NEVER},
        {"real time runs through frozen game time", {.ignore_time_scale = true}, false, 0.0, 30},
        {"physics steps count alike", {.process_in_physics = true}, false, 1.0, 30},
        {"physics steps at double speed", {.process_in_physics = true}, false, 2.0, 15},
        {"physics steps through a pause",
         {.process_always = true, .process_in_physics = true},
         true,
         1.0,
         30},
        {"both exceptions at once",
         {.process_always = true, .ignore_time_scale = true},
         true,
         0.25,
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGraph graph;
        graph.set_paused(c.paused);
        graph.set_time_scale(c.time_scale);
        uint64_t fired_in = NEVER;
        int fired = 0;
        graph.create_timer(0.5, c.options)->timeout.connect([&] {
            fired_in = graph.physics_tick_count();  // equal to the frame number here
            ++fired;
        });
        // Ninety frames run past the latest expected firing, in frame 60, and give a 15- or
        // 30-frame timer room to fire again, which the count below would show.
        graph.step_physics(90);
        EXPECT_EQ(fired_in, c.fires_in_frame);
        EXPECT_EQ(fired, c.fires_in_frame == NEVER ? 0 : 1);
    }
}

TEST(SceneTimer, ABoundNodeLeavingStopsItWithoutFiring) {
    struct Case {
        const char* name;
        // keep receives the node that remove_child hands back. Without it the node would be
        // destroyed at once, and the case would only repeat "freed".
        std::function<void(SceneGraph&, Node* owner, std::unique_ptr<Node>* keep)> change;
        int expected_timeouts;
    };
    const Case cases[] = {
        {"freed", [](SceneGraph&, Node* n, std::unique_ptr<Node>*) { n->queue_free(); }, 0},
        {"taken out of the tree",
         [](SceneGraph& g, Node* n, std::unique_ptr<Node>* keep) {
             *keep = g.root()->remove_child(n);
         },
         0},
        {"moved elsewhere in the tree (it left once)",
         [](SceneGraph& g, Node* n, std::unique_ptr<Node>*) {
             // The node ends up inside the tree again, yet no timeout is expected: coming back
             // does not revive the timer.
             n->reparent(g.root()->get_node("Other"));
         },
         0},
        {"disabled is not leaving",
         [](SceneGraph&, Node* n, std::unique_ptr<Node>*) {
             n->set_process_mode(ProcessMode::DISABLED);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the graph so that it is destroyed after it: a node taken out of the tree
        // outlives the graph here.
        std::unique_ptr<Node> kept;
        SceneGraph graph;
        graph.root()->add_new_child<Node>("Other");
        Node* owner = graph.root()->add_new_child<Node>("Owner");
        int fired = 0;
        // 0.25 s is 15 frames. The change comes after 5 of them, and the 30 that follow would be
        // enough for a timer still running.
        Ref<SceneTimer> timer(graph.create_timer(0.25, {}, owner));
        timer->timeout.connect([&] { ++fired; });
        graph.step_physics(5);
        c.change(graph, owner, &kept);
        graph.step_physics(30);
        EXPECT_EQ(fired, c.expected_timeouts);
        EXPECT_FALSE(timer) << "a stopped or fired timer is dropped";
    }
}

TEST(SceneTimer, ItIsDroppedAtTheEndOfTheFrameInWhichItFired) {
    SceneGraph graph;
    Ref<SceneTimer> timer(graph.create_timer(1.0 / 60.0));
    EXPECT_TRUE(timer);
    EXPECT_DOUBLE_EQ(timer->time_left(), 1.0 / 60.0);
    bool alive_while_firing = false;
    // Listeners run while the timer still exists and already reports itself finished; it is
    // dropped later in the same step. The Ref does not keep it alive.
    timer->timeout.connect([&] { alive_while_firing = timer.is_valid() && timer->is_finished(); });
    graph.step_physics(1);
    EXPECT_TRUE(alive_while_firing);
    EXPECT_FALSE(timer);
    Ref<SceneTimer> cancelled(graph.create_timer(0.1));
    // The wait of 0.1 s would take 6 frames, so after one step it is the cancel that has removed
    // the timer.
    cancelled->cancel();
    graph.step_physics(1);
    EXPECT_FALSE(cancelled);
}

TEST(TimerNode, CountsGameTimeAndRepeatsUnlessOneShot) {
    struct Case {
        const char* name;
        bool one_shot;
        bool in_physics;
        bool ignore_time_scale;
        double time_scale;
        ProcessMode mode;
        bool paused;
        int expected_timeouts;  // over 60 frames, wait 0.25 s
    };
    // 60 frames are 1 s, room for four waits of 0.25 s. At half scale they give 0.5 s of game time
    // and so two timeouts.
    const Case cases[] = {
        {"repeats every quarter second", false, false, false, 1.0, ProcessMode::INHERIT, false, 4},
        {"one shot fires once", true, false, false, 1.0, ProcessMode::INHERIT, false, 1},
        {"in physics steps", false, true, false, 1.0, ProcessMode::INHERIT, false, 4},
        {"follows the time scale", false, false, false, 0.5, ProcessMode::INHERIT, false, 2},
        {"or ignores it", false, false, true, 0.5, ProcessMode::INHERIT, false, 4},
        {"ignores it in physics too", false, true, true, 0.5, ProcessMode::INHERIT, false, 4},
        {"pauses with the game", false, false, false, 1.0, ProcessMode::INHERIT, true, 0},
        {"unless it always runs", false, false, false, 1.0, ProcessMode::ALWAYS, true, 4},
        {"disabled never counts", false, false, false, 1.0, ProcessMode::DISABLED, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGraph graph;
        graph.set_time_scale(c.time_scale);
        graph.set_paused(c.paused);
        auto timer = std::make_unique<Timer>();
        timer->wait_time = 0.25;
        timer->one_shot = c.one_shot;
        timer->autostart = true;
        timer->process_in_physics = c.in_physics;
        timer->ignore_time_scale = c.ignore_time_scale;
        timer->set_process_mode(c.mode);
        int timeouts = 0;
        timer->timeout.connect([&] { ++timeouts; });
        // add_child takes over ownership and leaves timer empty, so the check below goes through
        // the returned pointer.
        Timer* placed = graph.root()->add_child(std::move(timer));
        graph.step_physics(60);
        EXPECT_EQ(timeouts, c.expected_timeouts);
        // A timer held back by a pause or by the disabled mode still counts as started, even with
        // no timeouts. In this table just the one-shot timer that fired is stopped.
        EXPECT_EQ(placed->is_stopped(), c.one_shot);
    }
}

TEST(TimerNode, StartStopPauseAndSettingsByName) {
    SceneGraph graph;
    Timer* timer = graph.root()->add_new_child<Timer>();
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_TRUE(timer->set("wait_time", 0.5));
    EXPECT_TRUE(timer->set("one_shot", true));
    EXPECT_EQ(timer->get("wait_time").to_float(), 0.5);
    EXPECT_EQ(timer->get("one_shot").to_bool(), true);
    for (const char* p : {"autostart", "process_in_physics", "ignore_time_scale"}) {
        EXPECT_TRUE(timer->has_property(p)) << p;
    }
    int timeouts = 0;
    timer->timeout.connect([&] { ++timeouts; });
    timer->start();
    graph.step_physics(15);
    EXPECT_NEAR(timer->time_left(), 0.25, 1e-9);
    // This pauses the one timer, not the graph. The 0.25 s left at this point are kept: the 30
    // frames that follow would otherwise be twice enough to fire it.
    timer->set_paused(true);
    graph.step_physics(30);
    EXPECT_EQ(timeouts, 0);
    timer->set_paused(false);
    graph.step_physics(15);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(timer->is_stopped());

    // A wait passed to start() is stored in wait_time and replaces the 0.5 set by name above.
    timer->start(0.1);
    EXPECT_DOUBLE_EQ(timer->wait_time, 0.1);
    timer->stop();
    graph.step_physics(30);
    EXPECT_EQ(timeouts, 1);

    LogCapture capture;
    // A wait of zero is refused with a log line, and the timer stays stopped.
    timer->start(0.0);
    EXPECT_TRUE(timer->is_stopped());
    EXPECT_TRUE(capture.contains("cannot start with a wait of 0 s"));
}

}  // namespace
}  // namespace tarvik
