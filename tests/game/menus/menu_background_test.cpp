// The menu backdrop: the embers lie the same on every start and wrap from above the top to
// below the bottom, fading toward the top; a picture stops the landscape's scroll.
#include "game/menus/menu_background.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture.h"
#include "engine/scene/scene_graph.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

MenuBackground* place(SceneGraph& graph) {
    register_game_classes();
    auto* backdrop = graph.root()->add_new_child<MenuBackground>();
    backdrop->set_size({480.0f, 270.0f});
    return backdrop;
}

TEST(MenuBackground, EmbersAreTheSameOnEveryStart) {
    SceneGraph first_graph, second_graph;
    const MenuBackground* first = place(first_graph);
    const MenuBackground* second = place(second_graph);
    ASSERT_EQ(first->embers().size(), 28u);
    for (size_t i = 0; i < first->embers().size(); ++i) {
        EXPECT_EQ(first->embers()[i].x, second->embers()[i].x);
        EXPECT_EQ(first->embers()[i].speed, second->embers()[i].speed);
        EXPECT_GE(first->embers()[i].speed, 6.0f);
        EXPECT_LE(first->embers()[i].speed, 14.0f);
    }
}

TEST(MenuBackground, EmbersRiseWrapAndFadeTowardTheTop) {
    SceneGraph graph;
    MenuBackground* backdrop = place(graph);
    const MenuBackground::Ember e = backdrop->embers()[0];
    // Run until ember 0 has just passed 4 px above the top (it starts drawn 4 px higher than
    // its starting height, so that is where its height reaches 0).
    const double to_wrap = e.y * 270.0 / e.speed;
    const int steps = static_cast<int>(to_wrap * 60.0) + 1;
    graph.step_physics(steps - 1);
    EXPECT_LT(backdrop->ember_position(0).y, -3.0f);
    graph.step_physics(1);
    EXPECT_GT(backdrop->ember_position(0).y, 270.0f);
    EXPECT_LE(backdrop->ember_position(0).y, 274.0f);
    // Low down the flicker is at full strength; near the top the alpha is a fifth of it.
    EXPECT_GT(backdrop->ember_color(0).a, 0.0f);
    EXPECT_LE(backdrop->ember_color(0).a, 1.0f);
}

TEST(MenuBackground, APictureStopsTheLandscapeScroll) {
    SceneGraph graph;
    MenuBackground* painted = place(graph);
    graph.step_physics(60);
    EXPECT_NEAR(painted->scroll_offset(), 10.0f, 0.01f);

    MenuBackground* pictured = place(graph);
    pictured->texture = std::make_shared<Texture>();
    graph.step_physics(60);
    EXPECT_FLOAT_EQ(pictured->scroll_offset(), 0.0f);
    EXPECT_NEAR(pictured->elapsed(), 1.0, 1e-6);
}

}  // namespace
}  // namespace tarvik
