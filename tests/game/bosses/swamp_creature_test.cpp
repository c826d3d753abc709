// The swamp creature: its rise and roar, the spit's warning, volley and recovery in steps (3
// globs in phase 1, 5 in phase 2, aimed around the player), and the lunge, during which it can
// neither be hurt nor hurt until it bursts up where the player stood, within its roam.
#include "game/bosses/swamp_creature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "boss_rig.h"
#include "engine/resource/resource_loader.h"
#include "game/bosses/swamp_creature_lunge.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/data/weapon_data.h"

namespace tarvik {
namespace {

using testing::BossRig;

// The packaged scene is used instead of a bare SwampCreature because the tests reach into it for
// the "Contact" hitbox, the "Visual/Telegraph" drawable and the machine's states by name.
constexpr const char* SCENE = "scenes/bosses/swamp_creature/swamp_creature";
constexpr Vector2 HOME{600.0f, BossRig::GROUND_Y};
// A key given to the spit's weapon alone, so roars and other sounds in the capture never count as
// globs.
constexpr const char* GLOB_SOUND = "test_glob";

// One player and one creature at HOME. The default player stands at x 400, 200 px to the
// creature's left and within the lunge's reach, so tests that don't care about range get an
// unclamped target.
struct CreatureRig : BossRig {
    SwampCreature* creature = nullptr;
    testing::StandInPlayer* player = nullptr;
    explicit CreatureRig(float player_x = HOME.x - 200.0f) {
        player = add_player({player_x, GROUND_Y});
        creature = spawn<SwampCreature>(SCENE, HOME, [](SwampCreature& c) {
            // The packaged glob with a sound of its own, so the test can count globs.
            const auto packaged =
                ResourceLoader::load_record<WeaponData>(SwampCreature::DEFAULT_SPIT_WEAPON);
            // A new record is filled, leaving the loaded one untouched. Fields not copied here
            // keep WeaponData's defaults, so a spit that comes to depend on another field needs it
            // copied as well.
            auto glob = std::make_shared<WeaponData>();
            glob->projectile_scene = packaged->projectile_scene;
            glob->projectile_speed = packaged->projectile_speed;
            glob->projectile_gravity = packaged->projectile_gravity;
            glob->damage = packaged->damage;
            glob->damage_type = packaged->damage_type;
            glob->fire_sound_key = GLOB_SOUND;
            c.spit_weapon = glob;
        });
    }
    // Runs the whole intro, which takes 147 steps, so the budget of 300 is only an upper bound.
    // The fatal assertion needs a void function and returns from this helper alone.
    void wake() {
        creature->activate();
        ASSERT_TRUE(run_until_in(creature, "Idle", 300));
    }
    // Counts firings through their sound since `keys` was last cleared, so a glob that has already
    // landed or left still counts.
    int globs() const {
        return static_cast<int>(std::count(sounds->keys.begin(), sounds->keys.end(), GLOB_SOUND));
    }
    // Takes the first core hurtbox; front() requires the creature to have at least one.
    HurtboxComponent* hurtbox() const { return creature->core_hurtbox_nodes().front(); }
    HitboxComponent* contact() const { return creature->get_node_as<HitboxComponent>("Contact"); }
};

TEST(SwampCreature, RisesFromItsBubblesAndRoarsHurtableFromTheRoar) {
    CreatureRig rig;
    SwampCreature* c = rig.creature;
    c->activate();
    EXPECT_TRUE(c->is_visible());
    // Y grows downward, so adding the depth puts the body below the floor line.
    EXPECT_FLOAT_EQ(c->global_position().y, HOME.y + static_cast<float>(c->submerged_depth));
    EXPECT_TRUE(c->bubbles_shown());
    // 1.2 s of bubbles, a 0.35 s rise, a 0.9 s roar.
    rig.run(72);
    // Step 72 (1.2 s at 60 steps a second) ends the bubbles, but the body is still under the floor
    // and must stay unhurtable for the whole rise.
    EXPECT_FALSE(c->bubbles_shown());
    EXPECT_FALSE(rig.hurtbox()->enabled());
    // 0.35 s is 21 steps, after which the body is exactly at floor height and both boxes switch on
    // with the roar.
    rig.run(21);
    EXPECT_FLOAT_EQ(c->global_position().y, HOME.y);
    EXPECT_TRUE(rig.hurtbox()->enabled());
    EXPECT_TRUE(rig.contact()->active);
    EXPECT_TRUE(rig.run_until_in(c, "Idle", 60));
    // The sum pins the roar to exactly 54 steps (0.9 s); the budget of 60 above would also accept
    // a slightly late Idle.
    EXPECT_EQ(rig.steps, 72 + 21 + 54);
}

TEST(SwampCreature, TheSpitWarnsThenFiresItsVolleyThenRecovers) {
    struct Case {
        int phase;
        int globs;
        // Counted from the first glob. The gap of 0.12 s is 7.2 steps, and a glob leaves on the
        // first step at or past its time: the third at 14.4, so step 15, the fifth at 28.8, so
        // step 29.
        int last_glob_step;  ///< after the warning: 0.12 s apart
    };
    for (const Case c : {Case{1, 3, 15}, Case{2, 5, 29}}) {
        SCOPED_TRACE(c.phase);
        CreatureRig rig;
        rig.wake();
        // The phase is set before the spit is entered, so the state starts with the volley size
        // under test.
        rig.creature->set_phase(c.phase);
        rig.sounds->keys.clear();
        rig.creature->machine()->transition_to("Spit");
        // Read right after the transition with no step in between, so the differences below start
        // at the state's first step.
        const int entry = rig.steps;
        auto* telegraph = rig.creature->get_node_as<Drawable>("Visual/Telegraph");
        EXPECT_TRUE(telegraph->is_visible());
        ASSERT_TRUE(rig.run_until([&] { return rig.globs() > 0; }, 100));
        EXPECT_EQ(rig.steps - entry, 39);  // 0.65 s
        EXPECT_FALSE(telegraph->is_visible());
        ASSERT_TRUE(rig.run_until([&] { return rig.globs() == c.globs; }, 100));
        EXPECT_EQ(rig.steps - entry - 39, c.last_glob_step);
        ASSERT_TRUE(rig.run_until_in(rig.creature, "Idle", 100));
        // Recovery runs from the first glob, not the last, so both phases reach Idle after 81
        // steps. In phase 2 the last glob leaves at 39 + 29 = 68, 13 steps before the end.
        EXPECT_EQ(rig.steps - entry, 39 + 42);  // 0.7 s of recovery
        // Another half second shows that leaving the state leaves no glob still to come.
        rig.run(30);
        EXPECT_EQ(rig.globs(), c.globs);
    }
}

// With home at 600 the roam is 220 to 640. A player at 450 is targeted as is, one at -300 is
// clamped to 220 and one at 900 to 640.
TEST(SwampCreature, TheLungeBurrowsUnhurtableToThePlayerWithinItsRoam) {
    struct Case {
        float player_x;
        float target_x;
    };
    // Roam: home - 380 to home + 40.
    for (const Case c :
         {Case{HOME.x - 150.0f, HOME.x - 150.0f}, Case{HOME.x - 900.0f, HOME.x - 380.0f},
          Case{HOME.x + 300.0f, HOME.x + 40.0f}}) {
        SCOPED_TRACE(c.player_x);
        CreatureRig rig(c.player_x);
        rig.wake();
        rig.creature->machine()->transition_to("Lunge");
        // The cast relies on transition_to() having switched states before it returned.
        const auto* lunge = dynamic_cast<SwampCreatureLunge*>(rig.creature->machine()->current());
        ASSERT_NE(lunge, nullptr);
        // Both boxes go off on entry, before a single step, so the sink itself is already covered.
        EXPECT_FALSE(rig.hurtbox()->enabled());
        EXPECT_FALSE(rig.contact()->active);
        ASSERT_TRUE(
            rig.run_until([&] { return lunge->step() == SwampCreatureLunge::Step::BURROW; }, 60));
        EXPECT_EQ(rig.steps, rig.entered_at("Lunge") + 27);  // 0.45 s sink
        EXPECT_FLOAT_EQ(lunge->target_x(), c.target_x);
        EXPECT_TRUE(rig.creature->bubbles_shown());
        // The bubbles show at the destination while the creature is still under the floor, which
        // is the player's warning of where it will burst up.
        EXPECT_FLOAT_EQ(rig.creature->bubbles_x(), c.target_x);
        EXPECT_FALSE(rig.hurtbox()->enabled());
        ASSERT_TRUE(
            rig.run_until([&] { return lunge->step() == SwampCreatureLunge::Step::RISE; }, 80));
        // The body is at the target and both boxes are on from the first moment of the rise, not
        // from its end.
        EXPECT_FLOAT_EQ(rig.creature->global_position().x, c.target_x);
        EXPECT_TRUE(rig.hurtbox()->enabled());
        EXPECT_TRUE(rig.contact()->active);
        EXPECT_FALSE(rig.creature->bubbles_shown());
        // 0.45 + 0.9 + 0.35 + 0.5 s in phase 1, one lunge.
        ASSERT_TRUE(rig.run_until_in(rig.creature, "Idle", 200));
        // Sink, burrow, rise and recovery come to 132 steps, so a second lunge in phase 1 would
        // overrun this.
        EXPECT_EQ(rig.steps - rig.entered_at("Lunge"), 27 + 54 + 21 + 30);
    }
}

// The player shares the creature's x, so the horizontal difference is zero and has no sign to take
// a facing from.
TEST(SwampCreature, IdleAlternatesSpitAndLungeAndFacesThePlayer) {
    CreatureRig rig(HOME.x);
    rig.wake();
    rig.creature->face_player();
    EXPECT_EQ(rig.creature->facing, -1);  // level with it: faces left
    // The budgets are generous because each wait also covers the attack before it and the Idle
    // between; only the order matters here.
    ASSERT_TRUE(rig.run_until_in(rig.creature, "Spit", 200));
    ASSERT_TRUE(rig.run_until_in(rig.creature, "Lunge", 400));
    ASSERT_TRUE(rig.run_until_in(rig.creature, "Spit", 600));
}

}  // namespace
}  // namespace tarvik
