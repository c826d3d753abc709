// Player movement: the scene starts standing in Idle with its parts wired; gravity and the
// fall cap; coyote time, jump buffering, the air jump and the jump cut; drop-through on one-way
// floors only; the low-stance wish against the standing down-aim; a body kept low under a low
// ceiling; safe ground; an axis too small to count as a direction; times restored from a peer;
// replay steps that move the body like live ones but stay silent.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "game/components/health_component.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/fx/fx.h"
#include "game/services/pools.h"
#include "game/weapons/melee_knife.h"
#include "game/weapons/weapon_handler.h"
#include "player_movement_rig.h"

namespace tarvik {
namespace {

using testing::PlayerMovementRig;
using B = PlayerInput::Bit;
using Stance = Player::Stance;

// The step length of the rig in seconds, for tests that call the soldier's methods directly
// instead of through the rig.
constexpr double DT = PlayerMovementRig::STEP;
// Vertical speeds in px/s right after a jump starts; y grows downward, so rising is negative. The
// two values differ so that a test can tell from the speed alone which kind of jump it got.
constexpr float GROUND_JUMP = -362.0f;
constexpr float AIR_JUMP = -300.0f;

Collider* body_shape(Player& p, const char* name) {
    return p.get_node_as<Collider>(name);
}

// Checks that just the shape of the given stance is enabled, on the body and on the hurtbox alike.
// The two sets have to switch together, or a crouching soldier could still be hit at standing
// height.
void expect_only_shape_of(Player& p, Stance stance) {
    // The order has to match the numeric values of Stance, because the loop compares the index
    // with the stance cast to int.
    const char* names[] = {"StandingShape", "CrouchShape", "ProneShape"};
    for (int i = 0; i < 3; ++i) {
        const bool enabled = i == static_cast<int>(stance);
        EXPECT_EQ(!body_shape(p, names[i])->disabled(), enabled) << names[i];
        EXPECT_EQ(!p.hurtbox->get_node_as<Collider>(names[i])->disabled(), enabled)
            << "Hurtbox/" << names[i];
    }
}

TEST(PlayerScene, StartsStandingInIdleOnTheFloorWithItsPartsWired) {
    // The slot is set before the soldier enters the tree. The checks on the group, the weapon
    // handler and the knife then show that slot 1 reached each of them.
    PlayerMovementRig r({0.0f, 0.0f}, Dictionary{{"slot", 1}});
    Player& p = *r.player;
    EXPECT_EQ(r.state(), "Idle");
    EXPECT_TRUE(p.is_on_floor());
    EXPECT_NEAR(p.global_position().y, 0.0f, 0.1f);
    EXPECT_EQ(p.collision_layer(), Layers::PLAYER);
    EXPECT_EQ(p.collision_mask(), Layers::SOLID);
    EXPECT_TRUE(p.is_in_group(Player::GROUP));
    EXPECT_TRUE(p.is_in_group(Players::group_of(1)));
    ASSERT_NE(p.weapon_handler, nullptr);
    EXPECT_EQ(p.weapon_handler->owner_slot, 1);
    ASSERT_NE(p.knife, nullptr);
    EXPECT_EQ(p.knife->owner_slot, 1);
    EXPECT_FALSE(p.machine->auto_process);
    ASSERT_NE(p.hurtbox, nullptr);
    EXPECT_EQ(p.hurtbox->collision_layer(), Layers::PLAYER_HURTBOX);
    EXPECT_EQ(p.hurtbox->health_component(), nullptr);
    const Node* parts[] = {p.visual,
                           p.sprites.legs,
                           p.sprites.legs_sprite,
                           p.sprites.torso,
                           p.sprites.torso_sprite,
                           p.aiming.gun_pivot,
                           p.aiming.muzzle,
                           p.health};
    for (const Node* part : parts) {
        EXPECT_NE(part, nullptr);
    }
    expect_only_shape_of(p, Stance::STANDING);
    const auto& lines = r.rig.log->lines;
    // rfind with position 0 matches only at the start of a line, so this counts the lines that
    // begin with the event name. Exactly one is expected: neither a lost announcement nor a
    // repeated one passes.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.rfind("player_spawned(", 0) == 0; }),
        1);
}

// Calls apply_gravity on its own for one step, with the vertical speed set by hand. Rising or at
// rest, the speed gains plain gravity; moving down, it gains 1.3 times as much and is then limited
// to 525.
TEST(PlayerMovement, GravityIsStrongerDownwardAndCapsOnlyTheFallSpeed) {
    struct Case {
        float before;
        float after;
    };
    // One step of gravity: 1125 / 60 = 18.75 px/s. Falling, a step adds 18.75 * 1.3 = 24.375, so
    // 100 becomes 124.375, while 515 would become 539.375 and is held at 525.
    const float g = 1125.0f / 60.0f;
    const Case cases[] = {
        {-1000.0f, -1000.0f + g},                // upward speed is never capped
        {-100.0f, -100.0f + g},      {0.0f, g},  // not yet moving down
        {100.0f, 100.0f + g * 1.3f}, {515.0f, 525.0f}, {900.0f, 525.0f},
    };
    // This soldier is never put into a tree, so no floor and no physics step can change the
    // velocity between the two calls.
    Player p;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        p.set_velocity({0.0f, c.before});
        p.movement.apply_gravity(DT);
        EXPECT_NEAR(p.velocity().y, c.after, 1e-3);
    }
}

TEST(PlayerMovement, AFallNeverExceedsTheCap) {
    // At about 1462 px/s² downward the cap is reached after roughly 94 px, so a drop of 300 px
    // leaves plenty of time at full speed. At x 0 neither the ceiling nor the ledge is in the way.
    PlayerMovementRig r({0.0f, -300.0f});
    float fastest = 0.0f;
    ASSERT_GT(r.step_until([&] {
        // The speed is noted before the floor is asked for, and the maximum is kept, so a landing
        // that stops the body cannot hide the speed reached earlier.
        fastest = std::max(fastest, r.vy());
        return r.player->is_on_floor();
    }),
              0);
    // Equality checks both sides: the fall must reach the cap and must not pass it.
    EXPECT_FLOAT_EQ(fastest, 525.0f);
}

// The state is Jump in either case, so the speed and the number of air jumps left tell the kinds
// apart. A jump within coyote time must not use up the single air jump; a later one does.
TEST(PlayerMovement, JumpAfterRunningOffALedgeIsAGroundJumpOnlyWithinCoyoteTime) {
    struct Case {
        int delay_steps;  ///< steps after the first one in the air
        float vy;
        int air_jumps_left;
    };
    // The press comes on the step after the delay, so a delay of 3 means the fourth step after the
    // first one in the air. The end of coyote time lies somewhere between the delays 3 and 7.
    const Case cases[] = {
        {0, GROUND_JUMP, 1},
        {3, GROUND_JUMP, 1},
        {7, AIR_JUMP, 0},
        {20, AIR_JUMP, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay_steps);
        PlayerMovementRig r({PlayerMovementRig::FLOOR_END_X - 20.0f, 0.0f});
        r.hold(0, 1.0f);
        ASSERT_GT(r.step_until([&] { return !r.player->is_on_floor(); }), 0);
        r.step(c.delay_steps);
        r.hold(B::JUMP, 1.0f);
        r.step();
        // The exact jump speed is expected, so the step that starts a jump adds no gravity to it.
        EXPECT_FLOAT_EQ(r.vy(), c.vy);
        EXPECT_EQ(r.player->movement.air_jumps_left(), c.air_jumps_left);
        EXPECT_EQ(r.state(), "Jump");
    }
}

TEST(PlayerMovement, AJumpPressedInTheAirStartsOnTheStepAfterLandingWhileBuffered) {
    struct Case {
        int before_landing;  ///< the press comes this many steps before the landing step
        bool jumps;
    };
    const Case cases[] = {{0, true}, {3, true}, {6, true}, {8, false}, {15, false}};
    // With an air jump available, the press in the air would be spent at once and nothing would be
    // left to buffer.
    const Dictionary no_air_jump{{"max_air_jumps", 0}};
    const Vector2 spawn{0.0f, -120.0f};
    // A run without input finds the step on which this fall lands. The later runs use the same
    // spawn and settings, so they land on the same step.
    PlayerMovementRig dry(spawn, no_air_jump);
    const int landing = dry.step_until([&] { return dry.player->is_on_floor(); });
    // The earliest press needs landing - 15 - 1 steps before it. With a smaller landing count that
    // would be negative, step would do nothing, and the press would come at the wrong time.
    ASSERT_GT(landing, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before_landing);
        PlayerMovementRig r(spawn, no_air_jump);
        // The three calls add up to the landing step: with a landing on step 30 and a press 3
        // before it, 26 steps, 1 with the press and 3 more make 30. For 0 the press is the landing
        // step itself.
        r.step(landing - c.before_landing - 1);
        r.hold(B::JUMP);
        r.step();
        EXPECT_NE(r.state(), "Jump");  // no air jump left: only remembered
        // The button is up again before the landing, so a jump that follows can come only from the
        // remembered press, not from a button still held.
        r.hold(0);
        r.step(c.before_landing);
        ASSERT_TRUE(r.player->is_on_floor());
        r.step();
        EXPECT_EQ(r.state(), c.jumps ? "Jump" : "Idle");
        if (c.jumps) {
            EXPECT_FLOAT_EQ(r.vy(), GROUND_JUMP);
        }
    }
}

TEST(PlayerMovement, LettingGoOfJumpWhileRisingCutsTheRiseOnce) {
    struct Case {
        int held_steps;
        bool cut;
    };
    // The rise lasts about 362 / 18.75, or 19 steps. Letting go after 1 or 10 steps therefore
    // comes while rising, and after 60 the jump is long over, so there is nothing to cut.
    const Case cases[] = {{1, true}, {10, true}, {60, false}};
    const float g = 1125.0f / 60.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held_steps);
        PlayerMovementRig r({0.0f, 0.0f});
        float highest = 0.0f;
        std::vector<float> vy;
        for (int i = 0; i < 90; ++i) {
            r.hold(i < c.held_steps ? uint32_t{B::JUMP} : 0u);
            r.step();
            vy.push_back(r.vy());
            highest = std::min(highest, r.player->global_position().y);
        }
        ASSERT_FLOAT_EQ(vy[0], GROUND_JUMP);
        // Step i is held while i < held_steps, so this index is the first step with the button up.
        const auto release = static_cast<size_t>(c.held_steps);
        if (c.cut) {
            // The cut comes before that step's gravity. Released after one step: -362 * 0.45 +
            // 18.75 = -144.15. The next step adds gravity alone and gives -125.4; a second cut
            // would show there.
            EXPECT_NEAR(vy[release], vy[release - 1] * 0.45f + g, 1e-3);
            EXPECT_NEAR(vy[release + 1], vy[release] + g, 1e-3);  // once per jump
        }
        // A held jump rises v^2 / 2g (58 px); a cut one far less.
        EXPECT_EQ(highest < -50.0f, !c.cut) << highest;
        EXPECT_TRUE(r.player->is_on_floor());
    }
}

TEST(PlayerMovement, DownAndJumpDropsThroughOneWayFloorsAndJumpsFromWorldGround) {
    struct Case {
        const char* name;
        Vector2 feet;
        uint32_t low_buttons;  ///< held first to get low (0: stay standing)
        float low_axis;
        bool drops;
        double drop_time = 0.25;
        int steps_without_one_way = 14;  ///< after the drop, ONE_WAY still off
        int steps_until_one_way = 16;    ///< after the drop, ONE_WAY back
    };
    const float ledge_x = (PlayerMovementRig::LEDGE_LEFT_X + PlayerMovementRig::LEDGE_RIGHT_X) / 2;
    const Vector2 on_ledge{ledge_x - 20.0f, PlayerMovementRig::LEDGE_TOP_Y};
    // The default drop time of 0.25 s is 15 steps, so the one-way layer must still be off after 14
    // steps and back after 16, with a step of room for rounding. With a drop time of 0 it is off
    // on the drop step and back on the next.
    const Case cases[] = {
        {"standing on one-way", on_ledge, 0, 0.0f, true},
        {"prone on one-way", on_ledge, B::DOWN, 0.0f, true},
        {"no drop time set", on_ledge, 0, 0.0f, true, 0.0, 0, 1},
        {"standing on world", {0.0f, 0.0f}, 0, 0.0f, false},
        {"prone on world", {0.0f, 0.0f}, B::DOWN, 0.0f, false},
        {"crouching on world", {0.0f, 0.0f}, B::DOWN, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerMovementRig r(c.feet, Dictionary{{"drop_through_time", c.drop_time}});
        ASSERT_TRUE(r.player->is_on_floor());
        if (c.low_buttons != 0) {
            r.hold(c.low_buttons, c.low_axis);
            r.step(4);
            EXPECT_TRUE(r.player->is_crouching());
        }
        const float y = r.player->global_position().y;
        // The axis is kept from the low phase, so the crouching case still crouches as the jump is
        // pressed instead of turning prone.
        r.hold(B::DOWN | B::JUMP, c.low_axis);
        r.step();
        if (!c.drops) {
            EXPECT_FLOAT_EQ(r.vy(), GROUND_JUMP);
            EXPECT_EQ(r.state(), "Jump");
            continue;
        }
        EXPECT_GE(r.vy(), 0.0f);
        // Gravity alone moves a resting body less than half a pixel in its first step, so a full
        // pixel shows that the drop itself pushes the body down. The case with no drop time must
        // also get through the ledge.
        EXPECT_GE(r.player->global_position().y, y + 1.0f);
        EXPECT_EQ(r.player->collision_mask() & Layers::ONE_WAY, 0u);
        r.hold(0);
        r.step(c.steps_without_one_way);
        EXPECT_EQ(r.player->collision_mask() & Layers::ONE_WAY, 0u);
        r.step(c.steps_until_one_way - c.steps_without_one_way);
        EXPECT_NE(r.player->collision_mask() & Layers::ONE_WAY, 0u);
        ASSERT_GT(r.step_until([&] { return r.player->is_on_floor(); }), 0);
        EXPECT_NEAR(r.player->global_position().y, 0.0f, 0.5f);  // down on the floor below
    }
}

// A soldier who is already low stays low when fire is added, while one who stands keeps standing
// with the same buttons. That is why each case has two phases: the result depends on the stance
// before.
TEST(PlayerMovement, DownGoesLowUnlessFireAndADirectionAimDownWhileStanding) {
    struct Phase {
        uint32_t buttons;
        float axis;
    };
    struct Case {
        const char* name;
        Phase first;
        Phase then;
        const char* state;
        Stance stance;
        float speed;
    };
    // An axis this small still counts as a direction for the standing down-aim, yet not for the
    // state: the soldier stands, is in Idle and moves at 125 / 127, about 0.98 px/s.
    const float tiny = 1.0f / 127.0f;
    const Case cases[] = {
        {"down", {B::DOWN, 0}, {B::DOWN, 0}, "Prone", Stance::PRONE, 0.0f},
        {"down and a direction",
         {B::DOWN, 1},
         {B::DOWN, 1},
         "CrouchWalk",
         Stance::CROUCHING,
         52.0f},
        {"down, fire and a direction",
         {B::DOWN | B::FIRE, 1},
         {B::DOWN | B::FIRE, 1},
         "Run",
         Stance::STANDING,
         125.0f},
        {"down and fire",
         {B::DOWN | B::FIRE, 0},
         {B::DOWN | B::FIRE, 0},
         "Prone",
         Stance::PRONE,
         0.0f},
        {"down, fire and the smallest axis",
         {B::DOWN | B::FIRE, tiny},
         {B::DOWN | B::FIRE, tiny},
         "Idle",
         Stance::STANDING,
         125.0f / 127.0f},
        {"crouch-walking, then fire",
         {B::DOWN, 1},
         {B::DOWN | B::FIRE, 1},
         "CrouchWalk",
         Stance::CROUCHING,
         52.0f},
        {"prone, then a direction",
         {B::DOWN, 0},
         {B::DOWN, 1},
         "CrouchWalk",
         Stance::CROUCHING,
         52.0f},
        {"crouch-walking, then let go of down",
         {B::DOWN, 1},
         {0, 1},
         "Run",
         Stance::STANDING,
         125.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerMovementRig r({0.0f, 0.0f});
        r.hold(c.first.buttons, c.first.axis);
        // Twenty steps let the speed settle: at 1265 px/s² a run reaches 125 px/s in 6 steps. Even
        // 40 steps of running cover at most 83 px, well short of the floor's end.
        r.step(20);
        r.hold(c.then.buttons, c.then.axis);
        r.step(20);
        EXPECT_EQ(r.state(), c.state);
        EXPECT_EQ(r.player->stance, c.stance);
        EXPECT_NEAR(r.vx(), c.speed, 1e-3);
        expect_only_shape_of(*r.player, c.stance);
    }
}

TEST(PlayerMovement, UnderALowCeilingTheBodyStaysLowUntilStandingFits) {
    struct Phase {
        uint32_t buttons;
        float axis;
        int steps;
    };
    struct Case {
        const char* name;
        std::vector<Phase> phases;
        const char* state;
        Stance stance;
    };
    // At 52 px/s, 60 steps cover at most 52 px: from x -40 to about -92, under the ceiling that
    // spans -150 to -60. Another 30 steps to the left end near -118, still under it.
    const Phase crawl_in{B::DOWN, -1.0f, 60};
    const Phase lie_down{B::DOWN, 0.0f, 5};
    // Under the ceiling, a prone soldier rises to a crouch only with down and a direction; a
    // direction alone leaves him prone. The last case walks back to the right until standing fits,
    // then must stand up and run without another press.
    const Case cases[] = {
        {"let go of down while crouch-walking",
         {crawl_in, {0, -1, 30}},
         "CrouchWalk",
         Stance::CROUCHING},
        {"let go of everything while prone",
         {crawl_in, lie_down, {0, 0, 30}},
         "Prone",
         Stance::PRONE},
        {"a direction alone while prone",
         {crawl_in, lie_down, {0, -1, 10}},
         "Prone",
         Stance::PRONE},
        {"down and a direction while prone",
         {crawl_in, lie_down, {B::DOWN, -1, 5}},
         "CrouchWalk",
         Stance::CROUCHING},
        {"crouch-walk back out", {crawl_in, {0, 1, 70}}, "Run", Stance::STANDING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerMovementRig r({-40.0f, 0.0f});
        for (const Phase& phase : c.phases) {
            r.hold(phase.buttons, phase.axis);
            r.step(phase.steps);
        }
        EXPECT_EQ(r.state(), c.state);
        EXPECT_EQ(r.player->stance, c.stance);
        expect_only_shape_of(*r.player, c.stance);
        EXPECT_NEAR(r.player->global_position().y, 0.0f, 0.5f);
    }
}

TEST(PlayerMovement, RestoredTimesRunOnFromWhereThePeerLeftThem) {
    PlayerMovementRig r({0.0f, 0.0f}, Dictionary{{"max_air_jumps", 2}});
    PlayerMovement& m = r.player->movement;
    // Shares of a step, as slow motion leaves them, are kept and not rounded.
    m.restore(2.5 / 60.0, 0.5 / 60.0, 1.0 / 60.0, 0);
    // Sets by hand the mask a soldier has during a drop-through, to go with the restored drop
    // time.
    r.player->set_collision_mask(Layers::WORLD);  // mid drop-through
    r.player->set_physics_process(false);
    EXPECT_EQ(m.air_jumps_left(), 0);
    m.begin_step(DT);
    // One step is taken off each time: 2.5 - 1 leaves 1.5 steps of coyote time, and 0.5 - 1 stops
    // at 0 instead of going negative.
    EXPECT_NEAR(m.coyote_timer(), 1.5 / 60.0, 1e-12);
    EXPECT_EQ(m.jump_buffer_timer(), 0.0);
    // The drop-through ends on this step and gives the one-way floors back.
    EXPECT_EQ(m.drop_timer(), 0.0);
    EXPECT_EQ(r.player->collision_mask(), Layers::SOLID);
    // The maximum of 2 was set to differ from the restored 0, so this shows that reset refills the
    // air jumps from the setting.
    m.reset();
    EXPECT_EQ(m.air_jumps_left(), 2);
}

TEST(PlayerMovement, OnlyWorldGroundUnderBothProbesBecomesTheSafePosition) {
    struct Case {
        const char* name;
        Vector2 feet;
        bool safe;
    };
    // The soldier stands on the floor in all four cases. With 14 px to the floor's end both probes
    // still find ground; with 5 px the outer one is over the gap.
    const Case cases[] = {
        {"middle of the floor", {0.0f, 0.0f}, true},
        {"near the floor's end", {PlayerMovementRig::FLOOR_END_X - 14.0f, 0.0f}, true},
        {"one edge over the gap", {PlayerMovementRig::FLOOR_END_X - 5.0f, 0.0f}, false},
        {"one-way ledge", {200.0f, PlayerMovementRig::LEDGE_TOP_Y}, false},
    };
    const Vector2 unset{-999.0f, -999.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerMovementRig r(c.feet);
        ASSERT_TRUE(r.player->is_on_floor());
        // Overwritten after the rig is built, since its first steps may already have stored a safe
        // position. If this value is still there after three steps, nothing was stored.
        r.player->last_safe_position = unset;
        r.step(3);
        const Vector2 expected = c.safe ? r.player->global_position() : unset;
        EXPECT_NEAR(r.player->last_safe_position.x, expected.x, 1e-3);
        EXPECT_NEAR(r.player->last_safe_position.y, expected.y, 1e-3);
    }
}

TEST(PlayerMovement, AnAxisBelowTheThresholdNeitherTurnsNorChangesStateButStillPulls) {
    struct Case {
        float axis;
        int facing;
        const char* state;
        float vx;
    };
    const float ground_rate = 1265.0f / 60.0f;
    // The threshold lies between 1/127 and 2/127. The speed aims for axis * 125 but changes by at
    // most 1265 / 60, about 21.08, in a step: -2/127 reaches its -1.97 at once, a full axis gets
    // only to -21.08.
    const Case cases[] = {
        {-1.0f / 127.0f, 1, "Idle", -125.0f / 127.0f},
        {-2.0f / 127.0f, -1, "Run", -250.0f / 127.0f},
        {-1.0f, -1, "Run", -ground_rate},
        {0.0f, 1, "Idle", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        PlayerMovementRig r({0.0f, 0.0f});
        r.hold(0, c.axis);
        r.step();
        EXPECT_EQ(r.player->facing, c.facing);
        EXPECT_FLOAT_EQ(r.player->visual->scale().x, static_cast<float>(c.facing));
        EXPECT_EQ(r.state(), c.state);
        EXPECT_NEAR(r.vx(), c.vx, 1e-3);
    }
}

TEST(PlayerMovement, AReplayStepMovesTheBodyAndTheGunLikeALiveStepButShowsNothing) {
    struct Phase {
        uint32_t buttons;
        int steps;
    };
    // A ground jump while firing, an air jump near the top, then the landing.
    const Phase script[] = {{B::JUMP | B::FIRE, 10}, {0, 1}, {B::JUMP, 1}, {0, 80}};
    struct Run {
        std::vector<Vector2> path;
        int smokes = 0;
        int64_t shots = 0;
        double since_last_shot = 0.0;
    };
    // Plays the script in a fresh world, either live or with each step asked for by hand as a
    // replay, and returns what can be compared.
    auto run = [&](bool replay) {
        PlayerMovementRig r({0.0f, 0.0f});
        auto* pools = r.rig.graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        // A replay runs inside reconciliation, where no per-step hook of the body runs.
        r.player->set_physics_process(!replay);
        r.player->weapon_handler->set_physics_process(!replay);
        Run out;
        for (const Phase& phase : script) {
            r.hold(phase.buttons);
            for (int i = 0; i < phase.steps; ++i) {
                r.input->advance(r.frame);
                if (replay) {
                    r.player->step(DT, true);
                    // Both flags must be off again after every replay step, or the live steps that
                    // follow would stay silent too.
                    EXPECT_FALSE(r.player->replaying);
                    EXPECT_FALSE(r.player->weapon_handler->muted);
                }
                r.rig.graph.step_physics(1);
                out.path.push_back(r.player->global_position());
                int smokes = 0;
                for (const auto& child : pools->children()) {
                    smokes += Pools::is_active(child.get()) &&
                              child->get_meta(Pools::KEY_META).to_string() == Fx::SMOKE;
                }
                // Keeps the largest number of smokes active at one moment, since a pooled effect
                // may be gone again by the end of the run.
                out.smokes = std::max(out.smokes, smokes);
            }
        }
        out.shots = r.player->weapon_handler->shot_index();
        out.since_last_shot = r.player->weapon_handler->since_last_shot();
        return out;
    };
    const Run live = run(false);
    const Run replayed = run(true);
    EXPECT_EQ(live.smokes, 1);
    EXPECT_EQ(replayed.smokes, 0);
    // Without a shot in the live run, the equal counts on the next line would prove nothing.
    EXPECT_GT(live.shots, 0);
    EXPECT_EQ(replayed.shots, live.shots);
    EXPECT_NEAR(replayed.since_last_shot, live.since_last_shot, 1e-9);
    ASSERT_EQ(live.path.size(), replayed.path.size());
    // Comparing each step, not just the end, catches paths that part in the air and meet again on
    // the floor.
    for (size_t i = 0; i < live.path.size(); ++i) {
        EXPECT_NEAR(live.path[i].x, replayed.path[i].x, 1e-4) << i;
        EXPECT_NEAR(live.path[i].y, replayed.path[i].y, 1e-4) << i;
    }
}

}  // namespace
}  // namespace tarvik
