#include "game/core/players.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_body.h"

namespace tarvik {
namespace {

// Both bases are needed: the look-ups return a Transformable, and PlayerBody supplies the answer
// to whether the player is alive.
class FakePlayer : public Transformable, public PlayerBody {
public:
    FakePlayer(int slot, Vector2 at, bool alive) : _alive(alive) {
        set_position(at);
        add_to_group(Players::GROUP);
        add_to_group(Players::group_of(slot));
    }
    bool is_alive() const override { return _alive; }

private:
    bool _alive;
};

TEST(Players, LooksPlayersUpBySlotAndDistance) {
    SceneGraph graph;
    Node* scene = graph.root()->add_new_child<Node>("Level");
    auto* first = scene->add_new_child<FakePlayer>(0, Vector2{10.0f, 0.0f}, true);
    auto* second = scene->add_new_child<FakePlayer>(1, Vector2{-10.0f, 0.0f}, true);
    // A node of the group that is no player is left out.
    scene->add_new_child<Transformable>()->add_to_group(Players::GROUP);

    EXPECT_EQ(Players::group_of(1), "player_slot_1");
    // The list keeps scene order and omits the plain node, although that node is in the group too.
    EXPECT_EQ(Players::all(graph), (std::vector<Transformable*>{first, second}));
    EXPECT_EQ(Players::by_slot(graph, 1), second);
    EXPECT_EQ(Players::by_slot(graph, -1), nullptr);
    EXPECT_EQ(Players::by_slot(graph, 2), nullptr);
    EXPECT_EQ(Players::local(graph), first);
    // Equal distances: the first in scene order.
    EXPECT_EQ(Players::nearest_alive(graph, {0.0f, 5.0f}), first);
    // From x = -8 the second player is 2 away and the first 18.
    EXPECT_EQ(Players::nearest_alive(graph, {-8.0f, 0.0f}), second);
}

TEST(Players, NearestAliveSkipsTheDead) {
    SceneGraph graph;
    Node* scene = graph.root()->add_new_child<Node>("Level");
    scene->add_new_child<FakePlayer>(0, Vector2{1.0f, 0.0f}, false);
    EXPECT_EQ(Players::nearest_alive(graph, {}), nullptr);
    EXPECT_TRUE(Players::alive(graph).empty());
    // The dead player is 1 away and this one 500, so being alive counts before distance.
    auto* far = scene->add_new_child<FakePlayer>(1, Vector2{500.0f, 0.0f}, true);
    EXPECT_EQ(Players::nearest_alive(graph, {}), far);
}

}  // namespace
}  // namespace tarvik
