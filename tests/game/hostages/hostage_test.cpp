// Hostage: a living player's touch or a player-side hit frees it once, crediting the slot with
// a hostage and 100 points at once; after the thanks it hands over its reward (a weapon,
// grenades, points or armour; grenades whenever the reward cannot be given), then runs off to
// the left and is gone.
#include "game/hostages/hostage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../vehicles/tank_rig.h"
#include "game/components/hurtbox_component.h"
#include "game/data/weapon_data.h"
#include "game/services/game_state.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::TankRig;

// Counted in fixed steps of 1/60 s: 0.8 * 60 = 48.
constexpr int THANK_STEPS = 48;  // 0.8 s

// Reward and position are set before the node enters the graph, which then owns it; the returned
// pointer dies with the hostage. The check is an EXPECT with a return because a gtest ASSERT can't
// be used in a function that returns a value.
Hostage* add_hostage(TankRig& rig, Vector2 at, const std::string& reward) {
    std::unique_ptr<Node> node = TankRig::instance("scenes/hostages/hostage");
    auto* hostage = dynamic_cast<Hostage*>(node.get());
    EXPECT_NE(hostage, nullptr);
    if (hostage == nullptr) return nullptr;
    hostage->reward = reward;
    hostage->set_position(at);
    rig.graph.root()->add_child(std::move(node));
    return hostage;
}

// A freed hostage is worth 100 points at once and the points reward adds 1000, hence 1100. A
// weapon that can't be loaded and armour that is already full both turn into 5 grenades. An
// unknown reward keeps its name in the event but pays like points.
TEST(Hostage, ATouchFreesItOnceAndTheRewardFollowsTheThanks) {
    struct Case {
        std::string reward;
        std::string weapon_path;
        bool armor_full;
        std::string given;
        int score;     ///< slot 0's score in the end
        int grenades;  ///< grenades gained
    };
    const Case cases[] = {
        {"grenades", "", false, "grenades", 100, 5},
        {"points", "", false, "points", 1100, 0},
        {"weapon", "resources/weapons/heavy_machine_gun", false, "weapon", 100, 0},
        {"weapon", "resources/weapons/no_such_gun", false, "grenades", 100, 5},
        {"armor", "", false, "armor", 100, 0},
        {"armor", "", true, "grenades", 100, 5},
        {"anything", "", false, "anything", 1100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward + " " + c.weapon_path);
        TankRig rig(1);
        Hostage* hostage = add_hostage(rig, {0.0f, TankRig::FLOOR_Y}, c.reward);
        // An empty path in the table leaves the hostage's own default weapon path alone.
        if (!c.weapon_path.empty()) hostage->reward_weapon_path = c.weapon_path;
        rig.step(2);
        ASSERT_TRUE(hostage->is_tied());
        // The run starts with a stock of grenades, so the gain is measured as a difference.
        const int grenades_before = rig.state->run_state(0)->grenades;

        Player* player = rig.add_player(0, {0.0f, TankRig::FLOOR_Y}, true);
        // Armour is filled before the thanks end, since the choice between armour and grenades
        // depends on it when the reward is handed over.
        if (c.armor_full) player->life.set_armor(player->life.max_armor);
        rig.step(2);
        EXPECT_EQ(hostage->mode(), Hostage::Mode::THANKING);
        EXPECT_EQ(rig.state->run_state(0)->hostages_freed, 1);
        // Still 100 in the points case as well: the credit comes with the touch, the reward only
        // after the thanks.
        EXPECT_EQ(rig.state->run_state(0)->score, 100);
        EXPECT_EQ(rig.event_count("hostage_freed"), 0);  // not before the thanks end

        rig.step(THANK_STEPS);
        EXPECT_EQ(hostage->mode(), Hostage::Mode::LEAVING);
        const auto freed = rig.events_named({"hostage_freed"});
        ASSERT_EQ(freed.size(), 1u);
        // The reward is the last argument of the logged event, so the match includes the comma
        // before it and the closing bracket.
        EXPECT_NE(freed[0].find(", " + c.given + ")"), std::string::npos) << freed[0];
        EXPECT_EQ(rig.state->run_state(0)->score, c.score);
        EXPECT_EQ(rig.state->run_state(0)->grenades - grenades_before, c.grenades);
        EXPECT_EQ(rig.state->run_state(0)->hostages_freed, 1);  // touching it again is nothing
        if (c.given == "weapon") {
            ASSERT_NE(player->weapon_handler->weapon(), nullptr);
            EXPECT_EQ(player->weapon_handler->weapon()->path(), c.weapon_path);
        }
        if (c.given == "armor") {
            EXPECT_EQ(player->armor, 3);
        }
    }
}

// The first player is dead before the hostage appears on the same spot, so no living touch can
// slip in. The partner then frees it by standing there too, and the credit goes to slot 1, not to
// the slot of the body that was there first.
TEST(Hostage, ADeadPlayersTouchFreesNothingALivingPartnersDoes) {
    TankRig rig(2);
    Player* fallen = rig.add_player(0, {-200.0f, TankRig::FLOOR_Y}, true);
    fallen->kill(Damage::Type::BULLET);
    rig.step(2);
    Hostage* hostage = add_hostage(rig, {-200.0f, TankRig::FLOOR_Y}, "points");
    rig.step(5);
    EXPECT_TRUE(hostage->is_tied());

    rig.add_player(1, {-200.0f, TankRig::FLOOR_Y}, true);
    rig.step(2);
    EXPECT_FALSE(hostage->is_tied());
    EXPECT_EQ(hostage->freeing_slot(), 1);
    EXPECT_EQ(rig.state->run_state(1)->hostages_freed, 1);
}

// The neutral hit carries slot 1 as its owner and still frees nothing: the team decides, and the
// slot just says who is credited.
TEST(Hostage, OnlyAPlayerSideHitFreesItForTheShootersSlot) {
    struct Case {
        Damage::Team team;
        int owner_slot;
        bool freed;
        int credited_slot;
    };
    const Case cases[] = {
        {Damage::Team::PLAYER, 1, true, 1},
        {Damage::Team::PLAYER, -1, true, 0},  // nobody's shot counts for slot 0
        {Damage::Team::NEUTRAL, 1, false, -1},
    };
    for (const Case& c : cases) {
        TankRig rig(2);
        Hostage* hostage = add_hostage(rig, {0.0f, TankRig::FLOOR_Y}, "points");
        rig.step(2);
        auto* hurtbox = hostage->get_node_as<HurtboxComponent>("Hurtbox");
        ASSERT_NE(hurtbox, nullptr);
        // The hit is handed straight to the hurtbox, without a projectile or a step, so the
        // freeing and its credit must happen inside this call.
        hurtbox->receive_hit(
            HitData::create({.amount = 1, .team = c.team, .owner_slot = c.owner_slot}));
        EXPECT_EQ(!hostage->is_tied(), c.freed);
        if (c.freed) {
            EXPECT_EQ(rig.state->run_state(c.credited_slot)->hostages_freed, 1);
            EXPECT_EQ(rig.state->run_state(c.credited_slot)->score, 100);
            // A second shot during the thanks frees nothing more.
            hurtbox->receive_hit(HitData::create({.amount = 1, .owner_slot = 0}));
            hostage->free_hostage(0);
            // The repeats name slot 0 while the first credit may belong to slot 1. Adding up both
            // slots catches a second credit wherever it lands.
            EXPECT_EQ(
                rig.state->run_state(0)->hostages_freed + rig.state->run_state(1)->hostages_freed,
                1);
        }
    }
}

// It runs at 70 px/s, so 170 steps take it about 198 px to the left. It lives for 3 s, or 180
// steps, after it sets off: still there at 170 and gone at 185.
TEST(Hostage, RunsOffToTheLeftAndIsGone) {
    TankRig rig(1);
    Hostage* hostage = add_hostage(rig, {0.0f, TankRig::FLOOR_Y}, "grenades");
    rig.step(2);
    // The Ref turns false once the hostage is destroyed, which the raw pointer can't show. It is
    // checked before the position is read through that pointer.
    Ref<Hostage> ref(hostage);
    hostage->free_hostage(0);
    rig.step(THANK_STEPS + 1);
    ASSERT_EQ(hostage->mode(), Hostage::Mode::LEAVING);
    const float start_x = hostage->global_position().x;
    rig.step(170);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(start_x - hostage->global_position().x, 70.0f * 170.0f / 60.0f, 3.0f);
    rig.step(15);
    EXPECT_FALSE(ref);  // 3 s after it ran off
}

}  // namespace
}  // namespace tarvik
