// ArmorPickup, GrenadePickup and WeaponPickup: who may collect what, what each gives and what
// is reported: armour is refused when full and only taken after stepping off and on again,
// grenades always go, a weapon adds ammunition to the same weapon held and is never taken
// without a record, a dead soldier takes nothing, and two soldiers in one step take it once.
// A weapon named by a path from outside is taken only from the packaged weapon records.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"
#include "game/data/weapon_data.h"
#include "game/net/net.h"
#include "game/pickups/armor_pickup.h"
#include "game/pickups/grenade_pickup.h"
#include "game/pickups/weapon_pickup.h"
#include "pickup_rig.h"

namespace tarvik {
namespace {

using testing::PickupRig;

// Checks collection by placing a packaged pickup at SPOT, setting a soldier on it and stepping
// physics. What the soldier or his run state gained is then compared with what PickupRig recorded
// from the pickup_collected and announce signals. Collection is decided as a soldier enters, so
// the order of moves and steps matters: a move counts once a step has seen it. AWAY lies 160 units
// to the side, clear of the pickup.
constexpr Vector2 SPOT{40.0f, 100.0f};
constexpr Vector2 AWAY{200.0f, 100.0f};

TEST(ArmorPickup, FullArmourRefusesItUntilTheSoldierStepsOffAndOnAgain) {
    PickupRig p;
    ArmsPickup* pickup = p.spawn("armor_pickup", SPOT);
    ASSERT_NE(pickup, nullptr);
    // Follows the pickup without keeping it alive. A collected pickup is freed, so the raw pointer
    // could not be asked whether it still exists.
    const Ref<ArmsPickup> ref(pickup);
    Player* player = p.add_player(SPOT);
    // Filled before the first step, so the soldier has no room for armour when the entry is
    // noticed.
    player->life.set_armor(player->life.max_armor);
    p.rig.graph.step_physics(3);
    EXPECT_TRUE(ref.is_valid());
    EXPECT_TRUE(p.collected.empty());

    player->life.set_armor(2);  // standing on it is not enough: it was refused on entry
    p.rig.graph.step_physics(3);
    EXPECT_TRUE(ref.is_valid());

    player->set_position(AWAY);
    // This step lets the pickup see him leave. Without it the two moves would cancel out and no
    // new entry would be noticed.
    p.rig.graph.step_physics();
    player->set_position(SPOT);
    p.rig.graph.step_physics();
    EXPECT_FALSE(ref.is_valid());
    EXPECT_EQ(player->armor, player->life.max_armor);
    ASSERT_EQ(p.collected.size(), 1u);
    EXPECT_EQ(p.collected[0].kind, "armor");
    EXPECT_EQ(p.collected[0].value, Variant(int64_t{3}));  // the amount, not the gain
    EXPECT_EQ(p.collected[0].position, SPOT);
    EXPECT_EQ(p.announced, std::vector<std::string>{"PICKUP_ARMOR"});
}

TEST(GrenadePickup, IsAlwaysTakenWithoutACap) {
    PickupRig p;
    PlayerRunState* run = p.rig.state->run_state(0);
    ASSERT_NE(run, nullptr);
    // A high count shows that nothing caps it: 90 + 5 gives 95.
    run->grenades = 90;
    ASSERT_NE(p.spawn("grenade_pickup", SPOT), nullptr);
    p.add_player(SPOT);
    p.rig.graph.step_physics();
    EXPECT_EQ(p.rig.state->run_state(0)->grenades, 95);
    ASSERT_EQ(p.collected.size(), 1u);
    EXPECT_EQ(p.collected[0].kind, "grenades");
    EXPECT_EQ(p.collected[0].value, Variant(int64_t{5}));
}

TEST(WeaponPickup, GivesItsWeaponOrAddsAmmunitionToTheSameWeapon) {
    struct Case {
        const char* held;
        int held_ammo;
        const char* offered;
        int ammo_override;
        const char* expected;
        int expected_ammo;
    };
    // An ammo_override of -1 means the weapon's own amount, 30 for the shotgun and 200 for the
    // heavy machine gun. The same weapon adds up: 50 + 200 = 250, or 50 + 20 = 70 with an
    // override. A different weapon replaces the one held, and its 50 rounds do not carry over: the
    // shotgun has 7.
    const Case cases[] = {
        {"pistol", -1, "shotgun", -1, "shotgun", 30},
        {"heavy_machine_gun", 50, "heavy_machine_gun", -1, "heavy_machine_gun", 250},
        {"heavy_machine_gun", 50, "heavy_machine_gun", 20, "heavy_machine_gun", 70},
        {"heavy_machine_gun", 50, "shotgun", 7, "shotgun", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " <- " + c.offered);
        PickupRig p;
        auto* pickup = p.spawn<WeaponPickup>("weapon_pickup", SPOT);
        ASSERT_NE(pickup, nullptr);
        pickup->set_weapon(PickupRig::record(c.offered));
        pickup->ammo_override = c.ammo_override;
        Player* player = p.add_player(AWAY);
        p.rig.graph.step_physics();  // it has armed itself with its default weapon
        // Comes after the step in which he arms himself, or the default weapon would replace this
        // one.
        player->weapon_handler->equip(PickupRig::record(c.held), c.held_ammo);
        player->set_position(SPOT);
        p.rig.graph.step_physics();
        ASSERT_NE(player->weapon_handler->weapon(), nullptr);
        EXPECT_EQ(player->weapon_handler->weapon()->id, c.expected);
        EXPECT_EQ(player->weapon_handler->ammo(), c.expected_ammo);
        ASSERT_EQ(p.collected.size(), 1u);
        EXPECT_EQ(p.collected[0].kind, "weapon");
        // Compares addresses: the signal carries the shared record itself, so looking up the same
        // id again has to give the same object.
        EXPECT_EQ(p.collected[0].value.to_object(), PickupRig::record(c.offered).get());
    }
}

TEST(WeaponPickup, IsTakenOnlyWithAPackagedWeaponRecord) {
    struct Case {
        const char* path;         // null: none given
        const char* expected_id;  // null: no weapon, never collected
    };
    // The path is judged as written. The one with ".." leads back to the shotgun's folder and is
    // refused all the same.
    const Case cases[] = {
        {nullptr, nullptr},
        {"resources/weapons/shotgun", "shotgun"},
        {"resources/weapons/laser", "laser"},
        {"scenes/pickups/armor_pickup", nullptr},
        {"resources/weapons/../weapons/shotgun", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "none");
        PickupRig p;
        // spawn_entity leaves falls as the scene sets it, so the floor keeps a falling pickup
        // level with the soldier.
        p.add_floor(SPOT.y);
        // Starts after the rig is up, so it holds only what the spawn and the later steps log.
        LogCapture log;
        Dictionary props;
        // A null path leaves the property out altogether, which is not the same as passing an
        // empty one.
        if (c.path != nullptr) props.set("weapon", c.path);
        // Goes through Net with the weapon as text, the way a path from outside arrives, instead
        // of calling set_weapon.
        Node* node = p.rig.net->spawn_entity("scenes/pickups/weapon_pickup", p.rig.graph.root(),
                                             SPOT, props);
        auto* pickup = dynamic_cast<WeaponPickup*>(node);
        ASSERT_NE(pickup, nullptr);
        auto* tag = pickup->get_node_as<Label>("Visual/Tag");
        ASSERT_NE(tag, nullptr);
        Player* player = p.add_player(AWAY);
        p.rig.graph.step_physics();  // it has armed itself with its default weapon
        player->set_position(SPOT);
        p.rig.graph.step_physics(3);
        if (c.expected_id == nullptr) {
            EXPECT_EQ(pickup->weapon(), nullptr);
            EXPECT_TRUE(p.collected.empty());
            EXPECT_EQ(tag->text(), "");
            // Having no path is no mistake and logs nothing; a refused path, even an empty one, is
            // reported.
            EXPECT_EQ(log.contains("is not a weapon record"), c.path != nullptr);
            continue;
        }
        ASSERT_TRUE(p.collected.size() == 1u);
        EXPECT_EQ(player->weapon_handler->weapon()->id, c.expected_id);
    }
}

TEST(WeaponPickup, ShowsItsWeaponsTagAndIcon) {
    PickupRig p;
    auto* pickup = p.spawn<WeaponPickup>("weapon_pickup", SPOT);
    ASSERT_NE(pickup, nullptr);
    // Built by hand, so the tag and icon expected below do not depend on a packaged record.
    auto weapon = std::make_shared<WeaponData>();
    weapon->hud_tag = "F";
    weapon->icon = std::make_shared<Texture>();
    pickup->set_weapon(weapon);
    // Read without a physics step: set_weapon updates the tag and the icon itself.
    EXPECT_EQ(pickup->get_node_as<Label>("Visual/Tag")->text(), weapon->hud_tag);
    EXPECT_EQ(pickup->get_node_as<Sprite>("Visual/Icon")->texture(), weapon->icon);
}

TEST(ArmsPickup, ADeadSoldierCollectsNothing) {
    for (const char* scene : {"armor_pickup", "grenade_pickup", "weapon_pickup"}) {
        SCOPED_TRACE(scene);
        PickupRig p;
        ArmsPickup* pickup = p.spawn(scene, SPOT);
        ASSERT_NE(pickup, nullptr);
        if (auto* crate = dynamic_cast<WeaponPickup*>(pickup)) {
            // A crate without a weapon is never taken, so it gets one here. The refusal can then
            // come only from the soldier being dead.
            crate->set_weapon(PickupRig::record("shotgun"));
        }
        const Ref<ArmsPickup> ref(pickup);
        Player* player = p.add_player(AWAY);
        // Killed away from the pickup and moved onto it afterwards, so he is dead before he first
        // touches it.
        player->kill(Damage::Type::BULLET);
        ASSERT_FALSE(player->is_alive());
        player->set_position(SPOT);
        p.rig.graph.step_physics(3);
        EXPECT_TRUE(ref.is_valid());
        EXPECT_TRUE(p.collected.empty());
    }
}

TEST(ArmsPickup, TwoSoldiersEnteringInOneStepCollectItOnce) {
    PickupRig p;
    // Done before the run states are read, because slot 1 is used as well as slot 0.
    p.rig.go_online(2);
    ASSERT_NE(p.spawn("grenade_pickup", SPOT), nullptr);
    // Summed over both slots, since either soldier may be the one who gets it.
    const int before = p.rig.state->run_state(0)->grenades + p.rig.state->run_state(1)->grenades;
    p.add_player(AWAY, 0);
    p.add_player(AWAY, 1);
    // Both are moved before the next step, so their entries fall in the same one.
    for (Node* n : p.rig.graph.nodes_in_group(Player::GROUP)) {
        static_cast<Player*>(n)->set_position(SPOT);
    }
    // The second step would show a pickup that was still there to be taken again.
    p.rig.graph.step_physics(2);
    const int after = p.rig.state->run_state(0)->grenades + p.rig.state->run_state(1)->grenades;
    // 5 is one pickup's worth; had both soldiers been served it would be 10.
    EXPECT_EQ(after - before, 5);
    EXPECT_EQ(p.collected.size(), 1u);
}

}  // namespace
}  // namespace tarvik
