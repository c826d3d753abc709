// The three stages of routing for keys: listeners first, then the focused control, then the
// listeners' unhandled stage; whichever marks the event handled ends it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/input_listener.h"
#include "widget_test_events.h"

namespace tarvik {
namespace {

using namespace ui_test;

// Listeners and a button write to one log, so the order of the entries shows the route an event
// took. A Stage logs its tag in _input() and again in _unhandled_input(), and it can mark the
// event handled in the first to cut the route short. The button logs through its pressed signal.
// Each test builds its own Input and graph and joins them through the router; the last one checks
// only that either may be destroyed first.
class Stage : public Node, public InputListener {
public:
    Stage(std::string tag, std::vector<std::string>& log, bool consume_before)
        : _tag(std::move(tag)), _log(log), _consume_before(consume_before) {}
    void _input(InputEvent& event) override {
        _log.push_back(_tag + " before");
        if (_consume_before) event.set_handled();
    }
    void _unhandled_input(InputEvent& /*event*/) override { _log.push_back(_tag + " unhandled"); }

private:
    std::string _tag;
    // Held by reference, so the log must outlive the stage; the tests declare it before the graph
    // that owns the stages.
    std::vector<std::string>& _log;
    bool _consume_before;
};

TEST(InputRouting, StagesRunInOrderAndStopAtTheFirstThatConsumes) {
    struct Case {
        const char* name;
        Key key;
        bool top_consumes;
        std::vector<std::string> expected;
    };
    // The button uses up Enter, so no unhandled entries follow. Escape means nothing to it and
    // goes on to both listeners again, top first in either stage. In the last case even the bottom
    // listener hears nothing.
    const Case cases[] = {
        {"accept presses the focused button",
         Key::ENTER,
         false,
         {"top before", "bottom before", "button"}},
        {"cancel is left to the unhandled stage",
         Key::ESCAPE,
         false,
         {"top before", "bottom before", "top unhandled", "bottom unhandled"}},
        {"consumed before the GUI", Key::ENTER, true, {"top before"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Input input;
        DefaultInputMap::install(input);
        SceneGraph graph;
        GuiRouter::of(graph).attach(input);
        graph.root()->add_new_child<Stage>("bottom", log, false);
        auto* button = graph.root()->add_new_child<Button>();
        button->pressed.connect([&log] { log.push_back("button"); });
        button->grab_focus();
        graph.root()->add_new_child<Stage>("top", log, c.top_consumes);  // last: hears first
        InputEvent e = key(c.key);
        input.parse_event(e);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(InputRouting, PausedNodesAndControlsTakeNoPart) {
    std::vector<std::string> log;
    Input input;
    DefaultInputMap::install(input);
    SceneGraph graph;
    GuiRouter::of(graph).attach(input);
    graph.root()->add_new_child<Stage>("game", log, false);
    auto* overlay = graph.root()->add_new_child<Stage>("overlay", log, false);
    // The overlay opts out of the pause; "game" keeps the default mode and falls silent with the
    // rest of the graph.
    overlay->set_process_mode(ProcessMode::ALWAYS);
    auto* button = graph.root()->add_new_child<Button>();
    button->set_size({20, 20});
    button->pressed.connect([&log] { log.push_back("button"); });
    graph.set_paused(true);
    InputEvent down = mouse({5, 5}, true);
    input.parse_event(down);
    InputEvent up = mouse({5, 5}, false);
    input.parse_event(up);
    // Press and release each pass the overlay twice, which makes four entries. The paused button
    // under the pointer neither fires nor consumes, or the unhandled entries would be absent.
    EXPECT_EQ(log, (std::vector<std::string>{"overlay before", "overlay unhandled",
                                             "overlay before", "overlay unhandled"}));
}

TEST(InputRouting, InputAndGraphMayEachGoAwayFirst) {
    {
        auto graph = std::make_unique<SceneGraph>();
        auto input = std::make_unique<Input>();
        GuiRouter::of(*graph).attach(*input);
        input.reset();  // the router must not reach the destroyed input
        auto* edit = graph->root()->add_new_child<Button>();
        // Focus is moved while the router has no input left, to show that this works without one.
        edit->grab_focus();
        graph.reset();
    }
    Input input;
    {
        SceneGraph graph;
        GuiRouter::of(graph).attach(input);
    }
    // The event is only queued here and is delivered by the flush, at a time when the graph and
    // its router are already gone.
    input.push_event(key(Key::ENTER));
    input.flush_events();  // the handler left behind does nothing
    // Nothing is compared in this test; getting this far without a crash is the result.
    SUCCEED();
}

}  // namespace
}  // namespace tarvik
