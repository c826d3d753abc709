// MeleeKnife: its area sits at the stance's reach, mirrored by facing; it strikes only with an
// enemy hurtbox in reach and fire held (or its no-fire setting), on the authority, with the
// player's input on; while it wants to strike the gun stays blocked; strikes are paced by the
// cooldown and hit everything of the other side in reach, credited to the slot and announced.
#include "game/weapons/melee_knife.h"

#include <gtest/gtest.h>

#include <vector>

#include "arsenal_rig.h"
#include "engine/render/drawable.h"
#include "game/core/layers.h"
#include "game/services/events.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

// Builds a player with its packaged knife, places hurtboxes around the reach and steps fixed
// frames with fire held or released. KnifeRig records each melee_performed event, while the base
// rig records hits, sounds and logged events, so a test can compare what was struck with what was
// announced. The gun is watched through the weapon handler, which the knife blocks. Hits need at
// least one step first, since the knife's area learns its overlaps while the frames run.
constexpr uint32_t FIRE = PlayerInput::FIRE;
const Vector2 PLAYER_AT{100.0f, 200.0f};

struct KnifeRig : ArsenalRig {
    // The handler keeps a pointer to this rig, so a KnifeRig must stay where it was built and not
    // be copied or moved.
    KnifeRig() {
        add_player(PLAYER_AT);
        knife = player->get_node_as<MeleeKnife>("Knife");
        events->melee_performed.connect([this](int slot, Vector2 at) {
            strikes.push_back({slot, at});
        });
    }
    /// A hurtbox right where the knife reaches while standing and facing right.
    HurtboxComponent* enemy_in_reach(Vector2 shift = {}) {
        // The box centre is at (118, 178), 4 units beyond the knife's own standing position of
        // (114, 178), so the two overlap without sharing a centre.
        return add_hurtbox(PLAYER_AT + Vector2(18.0f, -22.0f) + shift, Damage::Team::ENEMY,
                           Layers::ENEMY_HURTBOX);
    }
    struct Strike {
        int slot;
        Vector2 at;
    };
    // Null when the player has no child of that name and class.
    MeleeKnife* knife = nullptr;
    std::vector<Strike> strikes;
};

TEST(MeleeKnife, ReachFollowsStanceAndFacingAndTheSlashIsMirrored) {
    struct Case {
        int facing;
        Player::Stance stance;
        Vector2 offset;
    };
    // Facing flips only the x offset, 14 to -14. Crouching and prone share the lower height of
    // -13.
    const Case cases[] = {
        {1, Player::Stance::STANDING, {14.0f, -22.0f}},
        {-1, Player::Stance::STANDING, {-14.0f, -22.0f}},
        {1, Player::Stance::CROUCHING, {14.0f, -13.0f}},
        {-1, Player::Stance::PRONE, {-14.0f, -13.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.facing << " " << static_cast<int>(c.stance));
        KnifeRig rig;
        ASSERT_NE(rig.knife, nullptr);
        rig.player->facing = c.facing;
        rig.player->stance = c.stance;
        rig.step();
        // Exact comparison works because the offsets are small whole numbers, which floats hold
        // without rounding.
        EXPECT_EQ(rig.knife->position(), c.offset);
        auto* slash = rig.knife->get_node_as<Transformable>("Slash");
        ASSERT_NE(slash, nullptr);
        EXPECT_EQ(slash->scale().x, static_cast<float>(c.facing));
        EXPECT_FALSE(slash->is_visible());
    }
}

TEST(MeleeKnife, StrikesOnlyAnEnemyInReachWithFireHeldAndThenBlocksTheGun) {
    struct Case {
        const char* name;
        bool enemy;
        bool prop;
        bool fire;
        bool without_fire;
        bool input_enabled;
        bool client;
        int enemy_hits;
        int prop_hits;
        bool gun_blocked;
    };
    // A prop alone never starts a strike, but one that lies in reach when an enemy sets the knife
    // off is hit by the same strike. The rows that do not strike must also leave the gun ready.
    const Case cases[] = {
        {"enemy, fire held", true, false, true, false, true, false, 1, 0, true},
        {"enemy, fire released", true, false, false, false, true, false, 0, 0, false},
        {"enemy, strikes without fire", true, false, false, true, true, false, 1, 0, true},
        {"prop alone", false, true, true, false, true, false, 0, 0, false},
        {"enemy and prop", true, true, true, false, true, false, 1, 1, true},
        {"input off", true, false, true, false, false, false, 0, 0, false},
        {"online client", true, false, true, false, true, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnifeRig rig;
        HurtboxComponent* enemy = c.enemy ? rig.enemy_in_reach() : nullptr;
        HurtboxComponent* prop = c.prop
                                     ? rig.add_hurtbox(PLAYER_AT + Vector2(14.0f, -18.0f),
                                                       Damage::Team::NEUTRAL, Layers::DESTRUCTIBLE)
                                     : nullptr;
        rig.knife->strike_without_fire = c.without_fire;
        rig.player->input_enabled = c.input_enabled;
        if (c.client) rig.net->set_mode(Net::Mode::CLIENT);
        // Four steps are enough for the overlap to be noticed and a strike to land, yet far fewer
        // than the cooldown of about 17 steps, so a second strike cannot blur the counts.
        rig.step(c.fire ? FIRE : 0, 4);
        EXPECT_EQ(enemy ? rig.hits_on(enemy) : 0, c.enemy_hits);
        EXPECT_EQ(prop ? rig.hits_on(prop) : 0, c.prop_hits);
        EXPECT_EQ(rig.player->weapon_handler->is_ready(), !c.gun_blocked);
        // One announcement per strike, not per hit: the row with an enemy and a prop has two hits
        // but one event.
        EXPECT_EQ(rig.strikes.size(), c.enemy_hits > 0 ? 1u : 0u);
    }
}

TEST(MeleeKnife, StrikesAreCreditedAnnouncedAndShowTheSlashBriefly) {
    KnifeRig rig;
    HurtboxComponent* enemy = rig.enemy_in_reach();
    // Drops what was logged while the rig was set up, so that the list of names below can be
    // compared whole.
    rig.log->clear();
    // Stops on the very step of the first strike, because the slash is visible only briefly; the
    // limit of 10 makes a missing strike fail instead of looping forever.
    for (int i = 0; i < 10 && rig.strikes.empty(); ++i) rig.step(FIRE);
    ASSERT_EQ(rig.strikes.size(), 1u);
    EXPECT_EQ(rig.strikes[0].slot, 0);
    EXPECT_EQ(rig.strikes[0].at, PLAYER_AT + Vector2(14.0f, -22.0f));
    EXPECT_EQ(rig.count("knife_slash"), 1);
    std::vector<std::string> names;
    for (const std::string& line : rig.log->lines) names.push_back(line.substr(0, line.find('(')));
    // The order matters: the strike is announced before the hit-stop. Sounds are counted apart
    // from this log, so knife_slash is not in it.
    EXPECT_EQ(names, (std::vector<std::string>{"melee_performed", "hit_stop"}));

    ASSERT_EQ(rig.hits.size(), 1u);
    const HitData& hit = rig.hits[0].data;
    EXPECT_EQ(rig.hits[0].box, enemy);
    EXPECT_EQ(hit.type, Damage::Type::MELEE);
    EXPECT_EQ(hit.team, Damage::Team::PLAYER);
    EXPECT_EQ(hit.owner_slot, 0);
    EXPECT_EQ(hit.direction, Vector2(1.0f, 0.0f));

    auto* slash = rig.knife->get_node_as<Drawable>("Slash");
    EXPECT_TRUE(slash->is_visible());
    rig.step(0, 6);  // 0.1 s
    EXPECT_FALSE(slash->is_visible());
}

TEST(MeleeKnife, HeldFireStrikesEveryCooldownAndKeepsTheGunSilentUntilTheEnemyLeaves) {
    KnifeRig rig;
    HurtboxComponent* enemy = rig.enemy_in_reach();
    int first = -1;
    for (int i = 0; i < 10 && first < 0; ++i) {
        rig.step(FIRE);
        if (!rig.strikes.empty()) first = i;
    }
    ASSERT_GE(first, 0);
    for (int i = 0; i < 60; ++i) {  // one second of held fire after the first strike
        rig.step(FIRE);
        EXPECT_FALSE(rig.player->weapon_handler->is_ready());
    }
    // At 60 steps a second 0.28 s is 16.8 steps, so strikes fall 0, 17, 34 and 51 steps after the
    // first; a fifth would need step 68, past the 60 run here.
    EXPECT_EQ(rig.strikes.size(), 4u);  // at 0, 0.28, 0.56 and 0.84 s (each rounded up a step)
    EXPECT_EQ(rig.hits_on(enemy), 4);

    // Fire stays held from here on, so only the missing enemy can end the strikes and free the
    // gun.
    enemy->set_position(PLAYER_AT + Vector2(200.0f, 0.0f));
    rig.step(FIRE, 3);
    EXPECT_FALSE(rig.player->weapon_handler->is_ready());  // the block outlasts the enemy
    rig.step(FIRE, 7);
    EXPECT_TRUE(rig.player->weapon_handler->is_ready());
    // By now 70 steps have passed since the first strike, so a fifth would have come at step 68
    // had the enemy stayed in reach.
    EXPECT_EQ(rig.strikes.size(), 4u);
}

// Runs the same gun and the same held trigger with and without an enemy. The second row proves
// that this setup does fire, without which the silence in the first would show nothing.
TEST(MeleeKnife, TheGunNeverFiresWhileTheKnifeStrikes) {
    struct Case {
        bool enemy;
        bool gun_fires;
    };
    const Case cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        KnifeRig rig;
        if (c.enemy) rig.enemy_in_reach();
        auto gun = std::make_shared<WeaponData>();
        gun->projectile_scene = ResourceLoader::load_as<SceneAsset>("scenes/weapons/hand_grenade");
        gun->fire_sound_key = "";
        rig.player->weapon_handler->equip(gun);
        int shots = 0;
        rig.player->weapon_handler->fired.connect(
            [&shots](WeaponData*, Vector2, Vector2) { ++shots; });
        rig.player->set_physics_process(true);  // the body's own step pulls the trigger
        rig.step();                             // the knife's area learns what it overlaps
        rig.step(FIRE, 30);
        // Only whether the gun fired is compared, so the result does not depend on the fire
        // interval of a default record.
        EXPECT_EQ(shots > 0, c.gun_fires);
        EXPECT_EQ(rig.strikes.empty(), !c.enemy);
    }
}

}  // namespace
}  // namespace tarvik
