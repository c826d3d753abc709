// The frame loop: real time into fixed steps, deltas under the time scale, counters, the
// physics hook, application notifications, quitting and the clock.
#include "engine/scene/scene_graph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace tarvik {
namespace {

using Trace = std::vector<std::string>;

// Records the deltas it is given and logs its callbacks.
class Clockwork : public Node {
public:
    // With a null trace the node only records deltas and notifications. Both callbacks are
    // switched on, so the sizes of the delta lists equal the number of calls.
    explicit Clockwork(Trace* trace = nullptr) : Node("Clockwork"), _trace(trace) {
        set_process(true);
        set_physics_process(true);
    }
    std::vector<double> frame_deltas, physics_deltas;
    std::vector<int> notifications;

protected:
    void _process(double delta) override {
        frame_deltas.push_back(delta);
        if (_trace) _trace->push_back("process");
    }
    void _physics_process(double delta) override {
        physics_deltas.push_back(delta);
        if (_trace) _trace->push_back("physics");
    }
    // Keeps everything the node is told, including what adding it to the tree or switching its
    // mode sends, so a test clears the list before it compares.
    void _notification(int what) override { notifications.push_back(what); }

private:
    Trace* _trace;
};

class RecordingStepper : public PhysicsStepper {
public:
    explicit RecordingStepper(Trace* trace) : _trace(trace) {}
    void step(double delta) override { _trace->push_back("world " + std::to_string(delta)); }

private:
    Trace* _trace;
};

// Real time is collected and spent in whole steps. A frame of 2.5 steps runs 2 and keeps 0.5, and
// a later frame of 0.5 completes the third. Three rounded thirds may sum to slightly less than a
// step and must still count as one.
TEST(SceneGraphStep, RealTimeBecomesFixedPhysicsSteps) {
    constexpr double STEP = SceneGraph::PHYSICS_DELTA;
    struct Case {
        const char* name;
        std::vector<double> frames;
        size_t physics_steps;
    };
    const Case cases[] = {
        {"one step per 1/60 s", {STEP, STEP, STEP}, 3},
        {"short frames add up", {STEP / 2, STEP / 2}, 1},
        {"thirds add up despite rounding", {STEP / 3, STEP / 3, STEP / 3}, 1},
        {"a long frame runs several steps", {STEP * 2.5}, 2},
        {"and its rest counts later", {STEP * 2.5, STEP / 2}, 3},
        {"a stall runs at most the cap and drops the rest",
         {1.0, 0.0},
         size_t(SceneGraph::MAX_PHYSICS_STEPS_PER_FRAME)},
        {"negative time counts as none", {-1.0, STEP}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGraph graph;
        Clockwork* w = graph.root()->add_child(std::make_unique<Clockwork>());
        // The second frame of the stall case adds no time. If the time beyond the cap had been
        // kept, it would run more steps here.
        for (double dt : c.frames) graph.step_frame(dt);
        EXPECT_EQ(w->physics_deltas.size(), c.physics_steps);
        EXPECT_EQ(graph.physics_tick_count(), c.physics_steps);
        // One frame callback per call, even when the frame was too short for a physics step or
        // long enough for several.
        EXPECT_EQ(w->frame_deltas.size(), c.frames.size());
        EXPECT_EQ(graph.frame_count(), c.frames.size());
    }
}

// The scale changes the deltas and not the number of steps. At 0.5, a real frame of 0.02 s still
// runs one step, with a delta of 0.5/60, and gives _process 0.01. At 0 the callbacks still run,
// with a delta of zero.
TEST(SceneGraphStep, TheTimeScaleScalesBothDeltas) {
    struct Case {
        double scale;
        double real_frame;
        double physics_delta;
        double frame_delta;
    };
    const Case cases[] = {
        {1.0, 0.02, 1.0 / 60, 0.02},
        {0.5, 0.02, 0.5 / 60, 0.01},
        {2.0, 1.0 / 60, 2.0 / 60, 2.0 / 60},
        {0.0, 1.0 / 60, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SceneGraph graph;
        graph.set_time_scale(c.scale);
        Clockwork* w = graph.root()->add_child(std::make_unique<Clockwork>());
        graph.step_frame(c.real_frame);
        ASSERT_EQ(w->physics_deltas.size(), 1u) << "steps follow real time, not the scale";
        EXPECT_DOUBLE_EQ(w->physics_deltas[0], c.physics_delta);
        EXPECT_DOUBLE_EQ(w->frame_deltas[0], c.frame_delta);
        EXPECT_DOUBLE_EQ(graph.real_frame_delta(), c.real_frame);
    }
}

TEST(SceneGraphStep, ABadTimeScaleIsRefused) {
    LogCapture capture;
    SceneGraph graph;
    graph.set_time_scale(0.5);
    graph.set_time_scale(-1.0);
    // The refused value leaves the earlier 0.5 in place instead of resetting the scale to 1.
    EXPECT_DOUBLE_EQ(graph.time_scale(), 0.5);
    EXPECT_TRUE(capture.contains("SceneGraph: time scale -1 refused"));
}

// All parts of the frame write to one trace, so a single comparison fixes their order. The world
// is stepped after the nodes' physics callbacks and gets the scaled delta, 0.5/60.
TEST(SceneGraphStep, OneFrameRunsPhysicsThenTheWorldThenFramesThenDeferredWork) {
    Trace trace;
    SceneGraph graph;
    RecordingStepper stepper(&trace);
    graph.set_physics_stepper(&stepper);
    graph.set_time_scale(0.5);
    graph.root()->add_child(std::make_unique<Clockwork>(&trace));
    graph.physics_frame.connect([&] {
        // The tick is counted before the signal fires, so the first one already reads 1.
        trace.push_back("physics_frame " + std::to_string(graph.physics_tick_count()) +
                        (graph.is_in_physics_step() ? " inside" : ""));
    });
    graph.process_frame.connect([&] {
        trace.push_back("process_frame " + std::to_string(graph.frame_count()));
        // Queued before the nodes' _process runs but logged after it, which shows that deferred
        // work waits for the end of the frame.
        graph.call_deferred([&] { trace.push_back("deferred"); });
    });
    graph.step_physics(1);
    EXPECT_EQ(trace,
              (Trace{"physics_frame 1 inside", "physics", "world " + std::to_string(0.5 / 60),
                     "process_frame 1", "process", "deferred"}));
    EXPECT_FALSE(graph.is_in_physics_step());
}

TEST(SceneGraphStep, SteppingFromInsideAFrameIsRefused) {
    LogCapture capture;
    SceneGraph graph;
    // Deferred work runs while the outer frame is still open, so the nested call must be refused.
    // The frame count then stays at 1 instead of reaching 2.
    graph.call_deferred([&] { graph.step_physics(1); });
    graph.step_physics(1);
    EXPECT_EQ(graph.frame_count(), 1u);
    EXPECT_TRUE(capture.contains("SceneGraph: a frame was stepped from inside a frame"));
}

TEST(SceneGraphStep, InterpolationFractionIsTheUnstepedShareOfAStep) {
    SceneGraph graph;
    // One and a quarter steps: one is run and a quarter is left over. The tolerance allows for
    // rounding in the subtraction.
    graph.step_frame(SceneGraph::PHYSICS_DELTA * 1.25);
    EXPECT_NEAR(graph.physics_interpolation_fraction(), 0.25, 1e-9);
}

TEST(SceneGraphApplication, NotificationsReachEveryNodeAndQuitKeepsTheCode) {
    SceneGraph graph;
    Clockwork* a = graph.root()->add_child(std::make_unique<Clockwork>());
    Clockwork* b = a->add_child(std::make_unique<Clockwork>());
    // Disabled nodes get no process callbacks, so b shows that application notifications do not
    // depend on the run state.
    b->set_process_mode(ProcessMode::DISABLED);
    // Drops what the setup sent, so the exact comparison below also proves that nothing else
    // arrived in between.
    a->notifications.clear();
    b->notifications.clear();
    graph.notify_application(NOTIFICATION_APPLICATION_FOCUS_OUT);
    graph.notify_application(NOTIFICATION_APPLICATION_PAUSED);
    const std::vector<int> expected{NOTIFICATION_APPLICATION_FOCUS_OUT,
                                    NOTIFICATION_APPLICATION_PAUSED};
    EXPECT_EQ(a->notifications, expected);
    EXPECT_EQ(b->notifications, expected) << "disabled nodes hear it too";

    EXPECT_FALSE(graph.quit_requested());
    // The request and its code can be read back at once, without another step.
    graph.quit(3);
    EXPECT_TRUE(graph.quit_requested());
    EXPECT_EQ(graph.exit_code(), 3);
}

TEST(SceneGraphClock, TicksCountFromTheInstalledClock) {
    SceneGraph graph;
    // Starts away from zero on purpose: ticks are measured from the reading at installation, so
    // 5,000,000 must give 0. The lambda captures this by reference, and moving it by 2,500,000
    // microseconds gives 2,500 milliseconds.
    uint64_t now = 5'000'000;
    graph.set_clock([&] { return now; });
    EXPECT_EQ(graph.ticks_usec(), 0u);
    now += 2'500'000;
    EXPECT_EQ(graph.ticks_usec(), 2'500'000u);
    EXPECT_EQ(graph.ticks_msec(), 2'500u);
    graph.step_physics(10);
    EXPECT_EQ(graph.ticks_msec(), 2'500u) << "stepping by hand does not move the clock";
}

}  // namespace
}  // namespace tarvik
