#include "engine/input/input_graph_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Records what the player code would read in each physics step and each frame.
class JumpWatcher : public Node {
public:
    explicit JumpWatcher(Input& input) : _input(input) {
        set_physics_process(true);
        set_process(true);
    }
    std::vector<bool> in_steps;
    std::vector<bool> in_frames;

protected:
    void _physics_process(double) override {
        in_steps.push_back(_input.is_action_just_pressed("jump"));
    }
    void _process(double) override { in_frames.push_back(_input.is_action_just_pressed("jump")); }

private:
    Input& _input;
};

TEST(InputGraphLink, JustPressedFollowsTheGraphsStepsAndFrames) {
    SceneGraph graph;
    Input input;
    DefaultInputMap::install(input);
    input.follow(graph);
    auto* watcher = graph.root()->add_new_child<JumpWatcher>(input);

    graph.step_physics(1);
    input.action_press("jump");
    // A frame long enough for two steps: only the first sees the press.
    graph.step_frame(2.0 * SceneGraph::PHYSICS_DELTA);
    graph.step_physics(1);
    EXPECT_EQ(watcher->in_steps, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(watcher->in_frames, (std::vector<bool>{false, true, false}));
}

TEST(InputGraphLink, EitherSideMayGoFirst) {
    Input input;
    {
        SceneGraph graph;
        input.follow(graph);
    }  // the graph goes: the input is no longer linked
    input.unfollow();

    auto graph = std::make_unique<SceneGraph>();
    {
        Input short_lived;
        short_lived.follow(*graph);
    }  // the input goes: the graph's steps reach nobody
    graph->step_physics(2);
    EXPECT_EQ(InputGraphLink::of(*graph).input(), nullptr);

    // Following a second graph cuts the first.
    SceneGraph other;
    input.follow(*graph);
    input.follow(other);
    EXPECT_EQ(InputGraphLink::of(*graph).input(), nullptr);
    EXPECT_EQ(InputGraphLink::of(other).input(), &input);
}

}  // namespace
}  // namespace tarvik
