// GrenadeThrower: a fresh press throws one of the slot's grenades and starts the cooldown; a
// press without grenades only sounds; the grenade leaves the hand at the stance's release
// point, forward and upward by the aim, with half the player's run speed; the throw is
// announced, and nothing is thrown off the authority or while the player's input is off.
#include "game/weapons/grenade_thrower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "arsenal_rig.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/weapons/grenade_projectile.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

constexpr uint32_t GRENADE = PlayerInput::GRENADE;

struct ThrowRig : ArsenalRig {
    ThrowRig() {
        add_player({100.0f, 200.0f});
        events->grenade_thrown.connect([this](int slot, Node* node) {
            thrown.push_back(dynamic_cast<GrenadeProjectile*>(node));
            slots.push_back(slot);
        });
        step();  // the thrower's prewarm runs at the end of its first frame
    }
    /// Presses the button once, then holds nothing for `gap` seconds of steps.
    void press_then_wait(int gap_steps) {
        step(GRENADE);
        step(0, gap_steps - 1);
    }
    std::vector<GrenadeProjectile*> thrown;
    std::vector<int> slots;
};

TEST(GrenadeThrower, PressesAreLimitedByTheCooldownAndByTheSlotsGrenades) {
    struct Case {
        int grenades;
        int gap_steps;  ///< between the two presses
        int throws;
        int empty_sounds;
        int grenades_left;
    };
    const Case cases[] = {
        {10, 12, 1, 0, 9},  // 0.2 s: still cooling down
        {10, 24, 2, 0, 8},  // 0.4 s
        {0, 6, 0, 2, 0},    // 0.1 s: every press sounds, no cooldown starts
        {1, 24, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.grenades << " grenades, gap " << c.gap_steps);
        ThrowRig rig;
        rig.state->run_state(0)->grenades = c.grenades;
        rig.press_then_wait(c.gap_steps);
        rig.press_then_wait(2);
        EXPECT_EQ(static_cast<int>(rig.thrown.size()), c.throws);
        EXPECT_EQ(rig.count("grenade_throw"), c.throws);
        EXPECT_EQ(rig.count("grenade_empty"), c.empty_sounds);
        EXPECT_EQ(rig.state->run_state(0)->grenades, c.grenades_left);
    }
}

TEST(GrenadeThrower, ReleasePointAndAngleFollowFacingStanceAimAndRunSpeed) {
    struct Case {
        int facing;
        Player::Stance stance;
        Player::Aim aim;
        float run_speed;
        Vector2 offset;  ///< from the player's origin
        double angle_degrees;
        float inherited_x;
    };
    const Case cases[] = {
        {-1, Player::Stance::STANDING, Player::Aim::FORWARD, 0.0f, {-6.0f, -34.0f}, 38.0, 0.0f},
        {1, Player::Stance::STANDING, Player::Aim::FORWARD, 0.0f, {6.0f, -34.0f}, 38.0, 0.0f},
        {-1, Player::Stance::STANDING, Player::Aim::UP, 0.0f, {-6.0f, -34.0f}, 70.0, 0.0f},
        {1, Player::Stance::STANDING, Player::Aim::UP_FORWARD, 0.0f, {6.0f, -34.0f}, 70.0, 0.0f},
        {-1, Player::Stance::CROUCHING, Player::Aim::FORWARD, 0.0f, {-6.0f, -20.0f}, 38.0, 0.0f},
        {1, Player::Stance::PRONE, Player::Aim::FORWARD, 0.0f, {6.0f, -20.0f}, 38.0, 0.0f},
        {1, Player::Stance::STANDING, Player::Aim::FORWARD, 90.0f, {6.0f, -34.0f}, 38.0, 45.0f},
        {-1, Player::Stance::STANDING, Player::Aim::FORWARD, -90.0f, {-6.0f, -34.0f}, 38.0, -45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "facing " << c.facing << " stance "
                                          << static_cast<int>(c.stance) << " run " << c.run_speed);
        ThrowRig rig;
        Player& p = *rig.player;
        p.facing = c.facing;
        p.stance = c.stance;
        p.set_velocity({c.run_speed, 0.0f});
        // The body's step takes its aim from the input, as in play.
        const bool up = c.aim == Player::Aim::UP || c.aim == Player::Aim::UP_FORWARD;
        const float axis = c.aim == Player::Aim::UP_FORWARD ? static_cast<float>(c.facing) : 0.0f;
        rig.step(GRENADE | (up ? PlayerInput::UP : 0u), 1, axis);
        EXPECT_EQ(p.aiming.current(), c.aim);
        ASSERT_EQ(rig.thrown.size(), 1u);
        const GrenadeProjectile& g = *rig.thrown[0];
        const Vector2 at = g.global_position() - p.global_position();
        EXPECT_NEAR(at.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(at.y, c.offset.y, 1e-3f);
        const double angle = c.angle_degrees * std::numbers::pi / 180.0;
        const double speed = 230.0;  // the packaged grenade record
        EXPECT_NEAR(g.velocity().x, std::cos(angle) * speed * c.facing + c.inherited_x, 1e-2);
        EXPECT_NEAR(g.velocity().y, -std::sin(angle) * speed, 1e-2);
        EXPECT_EQ(g.team, Damage::Team::PLAYER);
        EXPECT_EQ(g.owner_slot, 0);
        EXPECT_EQ(rig.slots, std::vector<int>{0});
        EXPECT_EQ(g.blast_damage, 6);
    }
}

TEST(GrenadeThrower, ThrowsOnlyOnTheAuthorityWithTheInputOnAndAFreshPress) {
    struct Case {
        const char* name;
        bool client;
        bool input_enabled;
        bool hold_before;  ///< the button was already down in the step before
        int throws;
    };
    const Case cases[] = {
        {"fresh press", false, true, false, 1},
        {"held button", false, true, true, 0},
        {"online client", true, true, false, 0},
        {"input off (driving)", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThrowRig rig;
        rig.player->input_enabled = c.input_enabled;
        if (c.hold_before) {
            rig.player->input->advance(PlayerInput::encode(GRENADE, 0.0f, 0.0f));
        }
        if (c.client) rig.net->set_mode(Net::Mode::CLIENT);
        rig.step(GRENADE);
        EXPECT_EQ(static_cast<int>(rig.thrown.size()), c.throws);
        EXPECT_EQ(rig.state->run_state(0)->grenades, 10 - c.throws);
    }
}

TEST(GrenadeThrower, PrewarmsItsGrenadesAndRefusesWithoutARecord) {
    ThrowRig rig;
    EXPECT_EQ(rig.pools->free_count("scenes/weapons/hand_grenade"), 4u);

    auto* bare = rig.player->add_new_child<GrenadeThrower>();
    EXPECT_FALSE(bare->throw_grenade());
    EXPECT_EQ(rig.state->run_state(0)->grenades, 10);
    EXPECT_EQ(rig.count("grenade_empty"), 0);
}

}  // namespace
}  // namespace tarvik
