/*
 * Checks which input a scene graph and its nodes read from. A graph answers with an input of its
 * own until another input follows it, and falls back to its own once that one is destroyed. Both
 * kinds take their just-pressed answers from the graph's physics steps, so a press in one graph
 * stays out of another.
 */
#include <gtest/gtest.h>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/input/input_graph_link.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

TEST(InputOfGraph, TwoGraphsKeepTheirOwnPresses) {
    SceneGraph first;
    SceneGraph second;
    Input& first_input = Input::of(first);
    Input& second_input = Input::of(second);
    ASSERT_NE(&first_input, &second_input);
    DefaultInputMap::install(first_input);
    DefaultInputMap::install(second_input);
    Node* in_first = first.root()->add_new_child<Node>();
    Node* in_second = second.root()->add_new_child<Node>();

    first_input.action_press("jump");
    first.step_physics(1);
    second.step_physics(1);
    EXPECT_TRUE(Input::of(*in_first)->is_action_pressed("jump"));
    EXPECT_TRUE(Input::of(*in_first)->is_action_just_pressed("jump"));
    EXPECT_FALSE(Input::of(*in_second)->is_action_pressed("jump"));
    EXPECT_FALSE(Input::of(*in_second)->is_action_just_pressed("jump"));

    // A node in no graph has no input to read.
    Node loose;
    EXPECT_EQ(Input::of(loose), nullptr);
}

TEST(InputOfGraph, AnAttachedInputStandsInForTheGraphsOwnWhileItLives) {
    SceneGraph graph;
    Input& own = Input::of(graph);
    {
        Input driven;
        driven.follow(graph);
        EXPECT_EQ(&Input::of(graph), &driven);
    }
    // The closing brace above destroys the attached input, and that alone gives the graph back the
    // same object as before, not a fresh one.
    EXPECT_EQ(&Input::of(graph), &own);
    EXPECT_EQ(InputGraphLink::of(graph).input(), &own);

    // The graph's own input follows its steps like an attached one.
    DefaultInputMap::install(own);
    own.action_press("jump");
    graph.step_physics(1);
    EXPECT_TRUE(own.is_action_just_pressed("jump"));
    graph.step_physics(1);
    EXPECT_FALSE(own.is_action_just_pressed("jump"));
}

}  // namespace
}  // namespace tarvik
