// SpawnTrigger: a player's entry creates the listed scenes at the markers a stagger apart; a
// one-shot trigger does it once, another starts a new series on every entry, even while the
// last one still runs.
#include "game/level_objects/spawn_trigger.h"

#include <gtest/gtest.h>

#include <memory>

#include "../vehicles/tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

TEST(SpawnTrigger, OneShotSpawnsOnceOtherwiseEveryEntryStartsASeries) {
    struct Case {
        bool one_shot;
        size_t made;  ///< after two entries 5 steps apart and the staggers
    };
    const Case cases[] = {{true, 3}, {false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.one_shot);
        TankRig rig(1);
        auto* parent = rig.graph.root()->add_new_child<Transformable>();
        auto trigger = std::make_unique<SpawnTrigger>();
        trigger->scenes = {"scenes/props/fruit", "scenes/props/ration"};
        trigger->one_shot = c.one_shot;
        trigger->set_spawn_parent(parent);
        trigger->add_new_child<Collider>(ShapeDef::rectangle({32.0f, 64.0f}))
            ->set_position({0.0f, -32.0f});
        for (float x : {60.0f, 90.0f, 120.0f}) {
            trigger->add_new_child<Transformable>()->set_position({x, -10.0f});
        }
        rig.graph.root()->add_child(std::move(trigger));
        Player* player = rig.add_player(0, {0.0f, TankRig::FLOOR_Y}, true);
        rig.step(2);
        EXPECT_EQ(parent->children().size(), 1u);  // the first at once, the next 0.25 s later
        player->set_position({-300.0f, TankRig::FLOOR_Y});
        rig.step(3);
        player->set_position({0.0f, TankRig::FLOOR_Y});
        rig.step(60);
        EXPECT_EQ(parent->children().size(), c.made);
        ASSERT_FALSE(parent->children().empty());
        EXPECT_EQ(parent->children()[0]->class_name(), "ScoreBonus");
    }
}

}  // namespace
}  // namespace tarvik
