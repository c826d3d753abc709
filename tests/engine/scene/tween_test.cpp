// Tweens: easing, interpolation, step sequencing, pause modes and time scale, binding.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// A node with one property of each animatable kind.
class Dial : public Node {
    TARVIK_CLASS(Dial, Node)

public:
    using Node::Node;
    // The strings are the names that tween_property looks up. A field left out here could not be
    // animated by name, since this class has no dynamic hooks.
    static void bind(ClassBuilder<Dial>& b) {
        b.property("value", &Dial::value);
        b.property("count", &Dial::count);
        b.property("offset", &Dial::offset);
        b.property("area", &Dial::area);
        b.property("tint", &Dial::tint);
        b.property("label", &Dial::label);
    }
    double value = 0.0;
    int count = 0;
    Vector2 offset;
    Rect2 area;
    Color tint;
    std::string label;
};

// A node whose "turn" exists only through the dynamic hooks, and whose "serial" is read-only.
class Knob : public Node {
    TARVIK_CLASS(Knob, Node)

public:
    using Node::Node;
    // Only "serial" is registered, and without a setter. "turn" is left out on purpose for the
    // test below, so that it can be reached through the two hooks alone.
    static void bind(ClassBuilder<Knob>& b) { b.read_only("serial", &Knob::serial); }
    int serial() const { return 7; }
    double turn = 0.0;
    // Counts the writes that arrive through _set_dynamic, which lets a test tell one write per
    // frame from several or none.
    int writes = 0;

protected:
    // Returning false reports that the name is not handled here, and out is then left untouched.
    bool _get_dynamic(std::string_view name, Variant& out) const override {
        if (name != "turn") return false;
        out = turn;
        return true;
    }
    bool _set_dynamic(std::string_view name, const Variant& value) override {
        if (name != "turn") return false;
        turn = value.to_float();
        ++writes;
        return true;
    }
};

using Trace = std::vector<std::string>;
using TT = TransitionType;
using ET = EaseType;

TEST(TweenEase, CurvesHitTheirKnownPoints) {
    struct Case {
        TT trans;
        ET ease;
        float t;
        float expected;
    };
    // QUAD squares the progress: IN at 0.5 gives 0.25, OUT mirrors that to 0.75, and IN_OUT at
    // 0.25 gives 2 * 0.25 * 0.25 = 0.125. BACK overshoots, so its results may lie below 0 or above
    // 1, though it still begins at 0 and ends at 1. The clamp applies to the progress passed in,
    // not to the result.
    const Case cases[] = {
        {TT::LINEAR, ET::IN_OUT, 0.25f, 0.25f}, {TT::LINEAR, ET::IN, 0.7f, 0.7f},
        {TT::QUAD, ET::IN, 0.5f, 0.25f},        {TT::QUAD, ET::OUT, 0.5f, 0.75f},
        {TT::QUAD, ET::IN_OUT, 0.25f, 0.125f},  {TT::QUAD, ET::IN_OUT, 0.75f, 0.875f},
        {TT::QUAD, ET::IN_OUT, 0.5f, 0.5f},     {TT::BACK, ET::IN, 0.5f, -0.0876975f},
        {TT::BACK, ET::OUT, 0.5f, 1.0876975f},  {TT::BACK, ET::OUT, 0.0f, 0.0f},
        {TT::BACK, ET::OUT, 1.0f, 1.0f},        {TT::BACK, ET::IN_OUT, 0.5f, 0.5f},
        {TT::QUAD, ET::OUT, 2.0f, 1.0f},  // progress is clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.trans) << "/" << int(c.ease) << " at " << c.t);
        EXPECT_NEAR(tween_ease(c.trans, c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(TweenInterpolate, EachValueKindBlendsOrJumps) {
    struct Case {
        const char* name;
        Variant from;
        Variant to;
        float t;
        Variant expected;
    };
    // Halfway from 0 to 5 is 2.5, which becomes 3, and the negative case mirrors it to -3.
    // Rounding applies when both ends are ints; one float end is enough to give a float. Text has
    // no middle, so at 0.99 it is still the start value.
    const Case cases[] = {
        {"floats", 1.0, 3.0, 0.25f, 1.5},
        {"ints round half away from zero", 0, 5, 0.5f, 3},
        {"negative ints too", 0, -5, 0.5f, -3},
        {"an int and a float give a float", 0, 1.0, 0.5f, 0.5},
        {"vectors", Vector2(0, 10), Vector2(10, 0), 0.5f, Vector2(5, 5)},
        {"rectangles", Rect2(0, 0, 2, 2), Rect2(2, 2, 4, 4), 0.5f, Rect2(1, 1, 3, 3)},
        {"colours", Color(0, 0, 0, 0), Color(1, 1, 1, 1), 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f)},
        {"text keeps its start before the end", "a", "b", 0.99f, "a"},
        {"text jumps at the end", "a", "b", 1.0f, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tween_interpolate(c.from, c.to, c.t), c.expected);
    }
}

TEST(Tween, PropertiesOfEveryKindReachTheirTargets) {
    SceneGraph graph;
    Dial* dial = graph.root()->add_new_child<Dial>("Dial");
    Tween* tween = graph.create_tween(dial);
    tween->tween_property(dial, "value", 2.0, 1.0);
    // parallel() puts the next step into the group of the step before it. Without it the six steps
    // would run one after another and take 6 s instead of 1 s.
    tween->parallel().tween_property(dial, "count", 10, 1.0);
    tween->parallel().tween_property(dial, "offset", Vector2(4, 8), 1.0);
    tween->parallel().tween_property(dial, "area", Rect2(0, 0, 10, 10), 1.0);
    tween->parallel().tween_property(dial, "tint", Color(0, 0, 0, 1), 1.0);
    tween->parallel().tween_property(dial, "label", "done", 1.0);
    // 30 of the 60 frames, so the numeric kinds must be halfway: the count goes from 0 to 10 and
    // reads 5.
    graph.step_physics(30);
    EXPECT_NEAR(dial->value, 1.0, 1e-6);
    EXPECT_EQ(dial->count, 5);
    EXPECT_EQ(dial->offset, Vector2(2, 4));
    EXPECT_EQ(dial->area, Rect2(0, 0, 5, 5));
    // Red reads 0.5 on its way to 0, so a default Color starts with red at 1.
    EXPECT_NEAR(dial->tint.r, 0.5f, 1e-6f);
    EXPECT_EQ(dial->label, "");
    graph.step_physics(30);
    // The last update must land on the target itself, so this check is stricter than the one made
    // halfway.
    EXPECT_DOUBLE_EQ(dial->value, 2.0);
    EXPECT_EQ(dial->count, 10);
    EXPECT_EQ(dial->label, "done");
}

// A step finds its property once; one that the class does not register, or cannot write,
// still goes through the object by name every frame.
TEST(Tween, PropertiesOutsideTheClassTableAreSetByName) {
    SceneGraph graph;
    Knob* knob = graph.root()->add_new_child<Knob>("Knob");
    Tween* tween = graph.create_tween(knob);
    tween->tween_property(knob, "turn", 4.0, 1.0);
    graph.step_physics(30);
    EXPECT_NEAR(knob->turn, 2.0, 1e-6);
    // One write per frame, with no extra write when the step starts.
    EXPECT_EQ(knob->writes, 30);
    graph.step_physics(30);
    EXPECT_DOUBLE_EQ(knob->turn, 4.0);

    LogCapture log;
    Tween* read_only = graph.create_tween(knob);
    // The step lasts 0.1 s, or 6 frames, so all three frames below fall inside it. Each tries to
    // write and is refused once, which gives the three log lines, and the step is not given up
    // after the first refusal.
    read_only->tween_property(knob, "serial", 9, 0.1);
    graph.step_physics(3);
    EXPECT_EQ(knob->serial(), 7);
    int refused = 0;
    for (const std::string& line : log.lines())
        refused += line.find("read-only") != std::string::npos;
    EXPECT_EQ(refused, 3);
}

TEST(Tween, StartsFromTheValueWhenItsStepStartsOrFromAGivenOne) {
    SceneGraph graph;
    Dial* dial = graph.root()->add_new_child<Dial>("Dial");
    dial->value = 10.0;
    Tween* tween = graph.create_tween(dial);
    tween->tween_interval(0.5);
    tween->tween_property(dial, "value", 20.0, 0.5);
    // from() replaces the start value that the step would otherwise read, which would be the 20
    // left by the step before.
    tween->tween_property(dial, "value", 0.0, 0.5).from(100.0);
    // Stops one frame short of the interval's 30, so the next step has not yet read its start
    // value.
    graph.step_physics(29);
    dial->value = 12.0;  // changed before its step starts: the step starts from here
    // One frame ends the interval and 15 more are half of the 0.5 s step: from 12 to 20 that is
    // 16. A start value read when the tween was built would be 10 and give 15.
    graph.step_physics(1 + 15);
    EXPECT_NEAR(dial->value, 16.0, 1e-6);
    // 15 frames finish the second step and 15 take the third halfway from 100 to 0, hence 50.
    // Without from() it would be 10.
    graph.step_physics(15 + 15);
    EXPECT_NEAR(dial->value, 50.0, 1e-6);
}

TEST(Tween, StepsSequenceRunInParallelAndHandOnLeftoverTime) {
    struct Case {
        const char* name;
        // log is a factory: given a tag it returns the callback that records it. The cases are
        // built before any graph or trace exists, so they cannot hold such callbacks themselves.
        std::function<void(Tween&, std::function<std::function<void()>(const char*)> log)> build;
        int frames;
        Trace expected;  // "tag@frame"
    };
    const Case cases[] = {
        {"steps follow each other",
         [](Tween& t, auto log) {
             t.tween_interval(0.5).tween_callback(log("a")).tween_interval(0.5).tween_callback(
                 log("b"));
         },
         90,
         {"a@30", "b@60", "finished@60"}},
        {"a parallel step ends its group with the longest",
         [](Tween& t, auto log) {
             // The two intervals start together. The shorter one ends at frame 30 but the group
             // lasts until frame 60, and the callback after it waits for that.
             t.tween_interval(0.5).parallel().tween_interval(1.0).tween_callback(log("c"));
         },
         90,
         {"c@60", "finished@60"}},
        {"zero-length steps complete in the same update and pass the time on",
         [](Tween& t, auto log) {
             // Callbacks take no time, so a and b both run in frame 1 and the interval still gets
             // that whole frame. It therefore ends at frame 15, not 16, and c and finished follow
             // in the same update.
             t.tween_callback(log("a"))
                 .tween_callback(log("b"))
                 .tween_interval(0.25)
                 .tween_callback(log("c"));
         },
         90,
         {"a@1", "b@1", "c@15", "finished@15"}},
        {"set_parallel joins every step until chain()",
         [](Tween& t, auto log) {
             // The callback shares a group with the interval and runs in frame 1 without waiting
             // for it. chain() starts a new group, so b comes when the 0.5 s are over.
             t.set_parallel().tween_interval(0.5).tween_callback(log("a")).chain().tween_callback(
                 log("b"));
         },
         90,
         {"a@1", "b@30", "finished@30"}},
        {"loops repeat the whole sequence",
         [](Tween& t, auto log) { t.set_loops(3).tween_interval(0.25).tween_callback(log("x")); },
         90,
         {"x@15", "x@30", "x@45", "finished@45"}},
        {"an endless loop of nothing runs once per update",
         [](Tween& t, auto log) { t.set_loops(0).tween_callback(log("y")); },
         3,
         {"y@1", "y@2", "y@3"}},
        {"a kill stops it without finished",
         [](Tween& t, auto log) {
             // The kill comes from inside the tween's own update. The steps after it in the same
             // frame must not run, so b is missing as well as finished.
             t.tween_callback(log("a")).tween_callback([&t] { t.kill(); }).tween_callback(log("b"));
         },
         90,
         {"a@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Trace trace;
        SceneGraph graph;
        Node* owner = graph.root()->add_new_child<Node>("Owner");
        // The frame number is read when the callback runs, not when it is made. The tag is kept as
        // a bare pointer, which is fine for string literals but not for temporary text.
        auto log = [&](const char* tag) -> std::function<void()> {
            return [&trace, &graph, tag] {
                trace.push_back(std::string(tag) + "@" + std::to_string(graph.frame_count()));
            };
        };
        Tween* tween = graph.create_tween(owner);
        tween->finished.connect(log("finished"));
        c.build(*tween, log);
        // The endless case relies on the limit of one pass per update: its steps use up no time,
        // so an update that looped until its time was spent would not return.
        graph.step_physics(c.frames);
        EXPECT_EQ(trace, c.expected);
    }
}

TEST(Tween, PauseModesAndTimeScale) {
    using TPM = TweenPauseMode;
    using PM = ProcessMode;
    struct Case {
        const char* name;
        TPM pause_mode;
        PM owner_mode;
        bool paused;
        double time_scale;
        bool ignore_time_scale;
        bool physics;
        double expected;  // value after 30 frames of a 0 -> 1 over 1 s tween
    };
    // The expected value is 30 / 60 times the scale, or 0.5 when the scale is ignored: 1.5 gives
    // 0.75. BOUND follows the owner's process mode, while STOP and PROCESS look only at whether
    // the graph is paused or disregard even that, so an owner that always runs does not help a
    // STOP tween.
    const Case cases[] = {
        {"runs on game time", TPM::BOUND, PM::INHERIT, false, 1.0, false, false, 0.5},
        {"bound: stops with its paused owner", TPM::BOUND, PM::INHERIT, true, 1.0, false, false,
         0.0},
        {"bound: runs with an owner that always runs", TPM::BOUND, PM::ALWAYS, true, 1.0, false,
         false, 0.5},
        {"bound: stops with a disabled owner", TPM::BOUND, PM::DISABLED, false, 1.0, false, false,
         0.0},
        {"stop: stops in a pause whatever the owner", TPM::STOP, PM::ALWAYS, true, 1.0, false,
         false, 0.0},
        {"stop: runs otherwise, even for a disabled owner", TPM::STOP, PM::DISABLED, false, 1.0,
         false, false, 0.5},
        {"process: runs in a pause", TPM::PROCESS, PM::INHERIT, true, 1.0, false, false, 0.5},
        {"half speed game time", TPM::BOUND, PM::INHERIT, false, 0.5, false, false, 0.25},
        {"real time ignores the scale", TPM::BOUND, PM::INHERIT, false, 0.5, true, false, 0.5},
        {"real time through frozen game time", TPM::BOUND, PM::INHERIT, false, 0.0, true, false,
         0.5},
        {"physics steps follow the scale", TPM::BOUND, PM::INHERIT, false, 1.5, false, true, 0.75},
        {"physics steps in real time", TPM::BOUND, PM::INHERIT, false, 1.5, true, true, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGraph graph;
        Dial* dial = graph.root()->add_new_child<Dial>("Dial");
        dial->set_process_mode(c.owner_mode);
        graph.set_paused(c.paused);
        graph.set_time_scale(c.time_scale);
        // The dial is both the bound node and the target. Its process mode therefore decides for
        // BOUND, but it does not stop other tweens from writing to it.
        graph.create_tween(dial)
            ->set_pause_mode(c.pause_mode)
            .set_ignore_time_scale(c.ignore_time_scale)
            .set_process_physics(c.physics)
            .tween_property(dial, "value", 1.0, 1.0);
        // The fastest case reaches only 0.75 by now, so no result is hidden by a tween that has
        // already arrived at 1.
        graph.step_physics(30);
        EXPECT_NEAR(dial->value, c.expected, 1e-6);
    }
}

TEST(Tween, BoundToANodeItStopsWhenTheNodeLeaves) {
    struct Case {
        const char* name;
        std::function<void(SceneGraph&, Dial*, std::unique_ptr<Node>*)> leave;
    };
    const Case cases[] = {
        {"freed", [](SceneGraph&, Dial* d, std::unique_ptr<Node>*) { d->queue_free(); }},
        {"taken out", [](SceneGraph& g, Dial* d,
                         std::unique_ptr<Node>* keep) { *keep = g.root()->remove_child(d); }},
        {"moved", [](SceneGraph& g, Dial* d,
                     std::unique_ptr<Node>*) { d->reparent(g.root()->get_node("Other")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to outlive the graph, since the "taken out" case moves the node in here.
        std::unique_ptr<Node> kept;
        SceneGraph graph;
        graph.root()->add_new_child<Node>("Other");
        Dial* dial = graph.root()->add_new_child<Dial>("Dial");
        // Tells the cases apart after the change: it turns false when the node is freed and stays
        // usable when the node is merely moved or taken out.
        Ref<Dial> ref(dial);
        bool finished = false;
        Ref<Tween> tween(graph.create_tween(dial));
        tween->tween_property(dial, "value", 1.0, 1.0);
        tween->finished.connect([&] { finished = true; });
        graph.step_physics(15);
        EXPECT_EQ(graph.tweens_of(dial).size(), 1u);
        c.leave(graph, dial, &kept);
        // Longer than the 45 frames that were left, so a tween still running would have finished.
        graph.step_physics(60);
        EXPECT_FALSE(finished);
        EXPECT_FALSE(tween) << "a stopped tween is dropped";
        // A node that lives on keeps the value reached after 15 of 60 frames, 0.25. Stopping
        // neither jumps to the target nor goes back to the start.
        if (ref) {
            EXPECT_NEAR(ref->value, 0.25, 1e-6);
            EXPECT_TRUE(graph.tweens_of(ref.get()).empty());
        }
    }
}

TEST(Tween, MethodStepsAndBadTargets) {
    // Capturing starts before the tween is built, because the complaint about the property is
    // checked after the first frame, long before that step's turn comes.
    LogCapture capture;
    SceneGraph graph;
    Node* owner = graph.root()->add_new_child<Node>("Owner");
    Dial* dial = owner->add_new_child<Dial>("Dial");
    std::vector<double> seen;
    // Bound to the owner and not to the dial. Freeing the dial below would otherwise stop the
    // whole tween, and finished would not be emitted.
    Tween* tween = graph.create_tween(owner);
    tween->tween_callback([] {});
    tween->tween_method([&](const Variant& v) { seen.push_back(v.to_float()); }, 0.0, 1.0, 0.5);
    tween->tween_property(dial, "no_such_property", 1.0, 0.25);
    tween->tween_property(dial, "value", 1.0, 0.25);
    graph.step_physics(1);
    // An assert, because the next line reads the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0], 1.0 / 30.0, 1e-6) << "the step after a callback gets the whole update";
    EXPECT_TRUE(capture.contains("Tween: cannot animate 'no_such_property'"));
    dial->queue_free();  // the property step's object goes before its step starts
    bool finished = false;
    tween->finished.connect([&] { finished = true; });
    // With the one frame already run, 29 more complete the method step's 30. The missing property
    // then takes its 15 frames, and the last frame is for the step whose object is gone.
    graph.step_physics(29 + 15 + 1);
    EXPECT_TRUE(finished) << "a missing property waits its time; a freed object ends its step";
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
}

TEST(Tween, PlayAndPauseOfOneTween) {
    SceneGraph graph;
    Dial* dial = graph.root()->add_new_child<Dial>("Dial");
    Tween* tween = graph.create_tween(dial);
    tween->tween_property(dial, "value", 1.0, 1.0);
    graph.step_physics(15);
    tween->pause();
    // A paused tween is not running but stays valid, so the graph keeps it and play() can resume
    // it.
    EXPECT_FALSE(tween->is_running());
    EXPECT_TRUE(tween->is_valid());
    graph.step_physics(15);
    tween->play();
    graph.step_physics(15);
    // 15 frames before the pause and 15 after it make 30 of 60. If the paused frames had counted,
    // the value would be 0.75.
    EXPECT_NEAR(dial->value, 0.5, 1e-6);
}

}  // namespace
}  // namespace tarvik
