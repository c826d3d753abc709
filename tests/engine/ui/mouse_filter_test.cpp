// Pointer events reach the topmost control under the pointer, climb through the controls that
// pass them and end at one that stops them; ignored controls are invisible to the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/control.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/input_listener.h"

namespace tarvik {
namespace {

/// Records the events it is given and consumes them when asked to.
class Probe : public Control {
public:
    // The log is held by reference and shared with the other nodes of a test, so it shows the
    // order across all of them. It must outlive the probe; the tests declare it before the graph
    // for that reason.
    Probe(std::string tag, std::vector<std::string>& log, bool consume = false)
        : _tag(std::move(tag)), _log(log), _consume(consume) {}
    void _gui_input(InputEvent& event) override {
        _log.push_back(_tag);
        // Copied during the call, since the position is in this control's pixels only while the
        // control is being given the event.
        last_local = event.position();
        if (_consume) event.set_handled();
    }
    Vector2 last_local;

private:
    std::string _tag;
    std::vector<std::string>& _log;
    bool _consume;
};

// A plain node and not a control, so mouse filters don't concern it. It marks the two ends of an
// event's way: "before" ahead of the controls, and "unhandled" once they have all let it go.
class Listener : public Node, public InputListener {
public:
    explicit Listener(std::vector<std::string>& log, bool consume_first = false)
        : _log(log), _consume_first(consume_first) {}
    void _input(InputEvent& event) override {
        _log.push_back("before");
        // Consuming here ends the event's way before any control is asked.
        if (_consume_first) event.set_handled();
    }
    void _unhandled_input(InputEvent& /*event*/) override { _log.push_back("unhandled"); }

private:
    std::vector<std::string>& _log;
    bool _consume_first;
};

// Only the press, in view pixels. One press is one event, so each node logs it at most once per
// stage.
InputEvent click(Vector2 at) {
    MouseButtonEvent e;
    e.button = MouseButton::LEFT;
    e.position = at;
    e.pressed = true;
    return e;
}

TEST(MouseFilter, StopPassAndIgnoreDecideHowFarAClickGoes) {
    using F = Control::MouseFilter;
    struct Case {
        const char* name;
        F outer, inner;
        // Makes the inner probe mark the event as handled, which ends the climb even where its
        // filter would pass it on.
        bool inner_consumes;
        std::vector<std::string> expected;
    };
    // In the first case the inner probe does not consume the event, yet neither the parent nor the
    // unhandled stage sees it: the STOP filter alone ends it. With PASS on both controls the same
    // click runs through the parent to the unhandled stage.
    const Case cases[] = {
        {"the inner control stops it",
         F::MOUSE_FILTER_STOP,
         F::MOUSE_FILTER_STOP,
         false,
         {"before", "inner"}},
        {"passed up to a stopping parent",
         F::MOUSE_FILTER_STOP,
         F::MOUSE_FILTER_PASS,
         false,
         {"before", "inner", "outer"}},
        {"passed all the way to the game",
         F::MOUSE_FILTER_PASS,
         F::MOUSE_FILTER_PASS,
         false,
         {"before", "inner", "outer", "unhandled"}},
        {"an ignoring control is skipped",
         F::MOUSE_FILTER_STOP,
         F::MOUSE_FILTER_IGNORE,
         false,
         {"before", "outer"}},
        {"nothing takes it",
         F::MOUSE_FILTER_IGNORE,
         F::MOUSE_FILTER_IGNORE,
         false,
         {"before", "unhandled"}},
        {"a passing control that consumes ends it",
         F::MOUSE_FILTER_PASS,
         F::MOUSE_FILTER_PASS,
         true,
         {"before", "inner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Input input;
        SceneGraph graph;
        GuiRouter::of(graph).attach(input);
        graph.root()->add_new_child<Listener>(log);
        auto* outer = graph.root()->add_new_child<Probe>("outer", log);
        outer->set_position({10, 10});
        outer->set_size({100, 100});
        outer->set_mouse_filter(c.outer);
        auto* inner = outer->add_new_child<Probe>("inner", log, c.inner_consumes);
        // Relative to the parent, so the inner control starts at 30,30 in the view and covers 10
        // pixels each way. The click at 35,35 lies inside both controls and is 5,5 in the inner
        // one.
        inner->set_position({20, 20});
        inner->set_size({10, 10});
        inner->set_mouse_filter(c.inner);
        InputEvent e = click({35, 35});
        input.parse_event(e);
        EXPECT_EQ(log, c.expected);
        // An ignoring control is never called, so it has no position to compare.
        if (c.inner != F::MOUSE_FILTER_IGNORE) {
            EXPECT_EQ(inner->last_local, Vector2(5, 5));  // in the control's own pixels
        }
        EXPECT_EQ(e.position(), Vector2(35, 35));  // later stages see view pixels again
    }
}

TEST(MouseFilter, TheTopmostSiblingIsHitAndTheOneBelowIsNot) {
    std::vector<std::string> log;
    Input input;
    SceneGraph graph;
    GuiRouter::of(graph).attach(input);
    auto* below = graph.root()->add_new_child<Probe>("below", log);
    below->set_size({50, 50});
    // Added later and so drawn on top; both controls cover the same 50 by 50 pixels.
    auto* above = graph.root()->add_new_child<Probe>("above", log);
    above->set_size({50, 50});
    above->set_mouse_filter(Control::MOUSE_FILTER_PASS);
    InputEvent e = click({5, 5});
    input.parse_event(e);
    // Passing goes to the parent, never to a sibling underneath.
    EXPECT_EQ(log, std::vector<std::string>{"above"});
    // The upper probe passes the event without consuming it, so it comes back unhandled.
    EXPECT_FALSE(e.is_handled());
}

TEST(MouseFilter, AnEventConsumedBeforeTheGuiReachesNoControl) {
    std::vector<std::string> log;
    Input input;
    SceneGraph graph;
    GuiRouter::of(graph).attach(input);
    auto* probe = graph.root()->add_new_child<Probe>("control", log);
    probe->set_size({50, 50});
    // Added after the control and still asked first: the order comes from the stages, not from the
    // place in the tree.
    graph.root()->add_new_child<Listener>(log, true);
    InputEvent e = click({5, 5});
    input.parse_event(e);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
}

TEST(MouseFilter, AHiddenControlTakesNoClicks) {
    std::vector<std::string> log;
    Input input;
    SceneGraph graph;
    GuiRouter::of(graph).attach(input);
    auto* probe = graph.root()->add_new_child<Probe>("control", log);
    probe->set_size({50, 50});
    // The probe covers the clicked point, so only its being hidden keeps the click away.
    probe->hide();
    InputEvent e = click({5, 5});
    input.parse_event(e);
    EXPECT_TRUE(log.empty());
}

// The pivot stays fixed at 110,110 in the view, and a local point p lands at 110 + (p - 10) * 2.
// Undone for a click at 92 this gives 1, and for 128 it gives 19. Without the scale the control
// would cover only 100..120, and both of these clicks would miss.
TEST(MouseFilter, HitTestingFollowsScaleAroundThePivot) {
    std::vector<std::string> log;
    Input input;
    SceneGraph graph;
    GuiRouter::of(graph).attach(input);
    auto* probe = graph.root()->add_new_child<Probe>("scaled", log);
    probe->set_position({100, 100});
    probe->set_size({20, 20});
    probe->set_pivot_offset({10, 10});
    probe->set_scale({2, 2});  // now covers 90..130 on both axes
    struct Case {
        Vector2 at;
        bool hit;
        Vector2 local;
    };
    // Each miss has one coordinate inside and the other just outside, so a test of a single axis
    // would not be enough.
    const Case cases[] = {
        {{92, 92}, true, {1, 1}},
        {{128, 128}, true, {19, 19}},
        {{88, 100}, false, {}},
        {{131, 110}, false, {}},
    };
    for (const Case& c : cases) {
        // The cases share one probe and one log, and a miss is recognised by the log staying
        // empty.
        log.clear();
        InputEvent e = click(c.at);
        input.parse_event(e);
        EXPECT_EQ(!log.empty(), c.hit) << c.at.x << "," << c.at.y;
        // After a miss, last_local still holds the position from an earlier hit.
        if (c.hit) {
            EXPECT_EQ(probe->last_local, c.local);
        }
    }
}

}  // namespace
}  // namespace tarvik
