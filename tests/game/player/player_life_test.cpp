// Player armour, death and respawn: armour takes any hit before health, a kill ignores armour
// and invincibility, invincibility blinks and ends with the hurtbox back, deaths launch or hide
// the body and respawn it where it belongs, the death chain reaches the bus in order, the end
// of a run waits for continues granted at once, and the screen bomb clears enemy fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant_json.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/core/hit_data.h"
#include "game/data/weapon_data.h"
#include "game/player/armor_shield.h"
#include "game/projectiles/blast_setup.h"
#include "game/projectiles/projectile.h"
#include "game/services/save_manager.h"
#include "soldier_rig.h"

namespace tarvik {
namespace {

using testing::SoldierRig;
using Type = Damage::Type;

/// Steps until the soldier is out of "Dead" (at most `limit`); the number of steps taken.
int step_until_alive(SoldierRig& rig, Player* p, int limit = 200) {
    int steps = 0;
    // The limit keeps a soldier who never comes back from hanging the test. The count returned is
    // then the limit itself, so callers check afterwards whether the soldier is alive or still in
    // "Dead".
    while (p->machine->is_in("Dead") && steps < limit) {
        rig.step(p);
        ++steps;
    }
    return steps;
}

HitRef enemy_hit(int amount) {
    return HitData::create({.amount = amount, .type = Type::BULLET, .team = Damage::Team::ENEMY});
}

// One hit costs one point of armour however large it is: 2 armour and a hit of 50 leave 1 armour
// and full health. With no armour left, a hit of 1 is enough to kill.
TEST(PlayerLife, ArmourTakesAnyHitBeforeHealth) {
    struct Case {
        int armor;
        int amount;
        int armor_after;
        bool alive;
    };
    const Case cases[] = {{2, 1, 1, true}, {2, 50, 1, true}, {1, 3, 0, true}, {0, 1, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.armor << " armour, hit of " << c.amount);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->life.set_armor(c.armor);
        // Cleared after the setup, so an armor_changed line found below can only come from the
        // hit.
        rig.log->clear();
        EXPECT_TRUE(p->hurtbox->receive_hit(enemy_hit(c.amount)));
        EXPECT_EQ(p->armor, c.armor_after);
        EXPECT_EQ(p->is_alive(), c.alive);
        EXPECT_EQ(p->health->current(), c.alive ? p->health->max_health : 0);
        const bool armoured = c.armor > 0;
        EXPECT_EQ(p->is_invincible, armoured);
        if (armoured) {
            // No step has run since the hit, so the timer still holds the full second and can be
            // compared exactly.
            EXPECT_DOUBLE_EQ(p->life.invincible_timer(), 1.0);
            EXPECT_FALSE(p->hurtbox->enabled());
            EXPECT_TRUE(rig.logged("armor_changed(0, " + std::to_string(c.armor_after) + ")"));
            // A second hit in the invincible second is refused by the hurtbox.
            EXPECT_FALSE(p->hurtbox->receive_hit(enemy_hit(1)));
            EXPECT_EQ(p->armor, c.armor_after);
        }
    }
    // The bench's health cheat and a dead body both ignore hits.
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    p->life.set_armor(2);
    p->health->invincible = true;
    // Without the cheat this hit would leave 1 armour. It must leave 2, so the cheat on the health
    // component has to be honoured before armour is spent, not just before health is.
    p->hurtbox->receive_hit(enemy_hit(1));
    EXPECT_EQ(p->armor, 2);
}

TEST(PlayerLife, AddArmorFillsUpToTheMaximumOnly) {
    struct Case {
        int start;
        int amount;
        bool taken;
        int after;
    };
    // The maximum is 3, and the sum is cut to it: 2 + 3 gives 3, not 5. An amount that only partly
    // fits still counts as taken; it is refused only when the armour is already full.
    const Case cases[] = {{2, 3, true, 3}, {3, 3, false, 3}, {0, 1, true, 1}, {1, 5, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.amount);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->life.set_armor(c.start);
        rig.log->clear();
        EXPECT_EQ(p->life.add_armor(c.amount), c.taken);
        EXPECT_EQ(p->armor, c.after);
        // The whole log is compared, not searched. A refused amount must announce nothing, and a
        // taken one must announce a single line with the value after the cut, so 1 + 5 reports 3.
        const std::vector<std::string> expected =
            c.taken ? std::vector<std::string>{"armor_changed(0, " + std::to_string(c.after) + ")"}
                    : std::vector<std::string>{};
        EXPECT_EQ(rig.log->lines, expected);
    }
}

TEST(PlayerLife, TheShieldShowsTheArmourAndFollowsTheStance) {
    struct Case {
        int armor;
        Player::Stance stance;
        bool visible;
        float opacity;
        Vector2 position;
        Vector2 scale;
    };
    // Opacity runs from 0.35 up to 1 in thirds of the maximum armour: 1 point gives about 0.567, 2
    // give about 0.783 and 3 give 1. The scale acts on an ellipse with radii 15 and 25, so
    // crouching makes it 16 px high from its centre, and prone makes it 27 px wide and 7.5 px high
    // from its centre.
    const Case cases[] = {
        {0, Player::Stance::STANDING, false, 0.35f, {0, -22}, {1, 1}},
        {1, Player::Stance::STANDING, true, 0.35f + 0.65f / 3.0f, {0, -22}, {1, 1}},
        {3, Player::Stance::CROUCHING, true, 1.0f, {0, -15}, {1.0f, 0.64f}},
        {2, Player::Stance::PRONE, true, 0.35f + 0.65f * 2.0f / 3.0f, {0, -8}, {1.8f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.armor << " armour, stance " << static_cast<int>(c.stance));
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->life.shield, nullptr);
        p->life.set_armor(c.armor);
        ASSERT_TRUE(p->set_stance(c.stance));
        EXPECT_EQ(p->life.shield->is_visible(), c.visible);
        // A hidden shield's opacity is not checked, so the 0.35 in the row without armour has no
        // effect. Position and scale are checked even then, because the shield must follow the
        // stance while hidden.
        if (c.visible) {
            EXPECT_NEAR(p->life.shield->modulate().a, c.opacity, 1e-5f);
        }
        EXPECT_EQ(p->life.shield->position(), c.position);
        EXPECT_NEAR(p->life.shield->scale().x, c.scale.x, 1e-6f);
        EXPECT_NEAR(p->life.shield->scale().y, c.scale.y, 1e-6f);
    }
}

TEST(PlayerLife, AKillGoesThroughArmourAndInvincibilityOnce) {
    SoldierRig rig;
    Player* p = rig.add_player();
    ASSERT_NE(p, nullptr);
    // Both protections are on at once, so the kill has to get past each of them in a single call
    // and leave neither behind.
    p->life.set_armor(2);
    p->start_invincibility(5.0);
    rig.log->clear();
    p->kill();
    EXPECT_FALSE(p->is_alive());
    EXPECT_EQ(p->armor, 0);
    EXPECT_FALSE(p->is_invincible);
    EXPECT_TRUE(p->machine->is_in("Dead"));
    EXPECT_TRUE(rig.logged("armor_changed(0, 0)"));
    const std::vector<std::string> names = rig.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "player_died"), 1);
    // The body is already dead here. A second kill, even of another type, and a late hit must both
    // be silent, otherwise one death could be announced or charged twice.
    rig.log->clear();
    p->kill(Type::EXPLOSION);
    p->hurtbox->receive_hit(enemy_hit(1));
    EXPECT_TRUE(rig.log->lines.empty());
}

TEST(PlayerLife, InvincibilityBlinksInHalvesAndEndsWithTheHurtboxBack) {
    struct Case {
        double blink_interval;
        bool blinks;
    };
    const Case cases[] = {{0.07, true}, {0.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "interval " << c.blink_interval);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->life.blink_interval = c.blink_interval;
        // The hurtbox goes off within this call, before any step, so no hit can slip in between
        // the start of invincibility and the next update.
        p->start_invincibility(0.5);
        EXPECT_FALSE(p->hurtbox->enabled());
        rig.log->clear();
        int hidden_steps = 0;
        while (p->is_invincible) {
            rig.step(p);
            // The step that ends invincibility also brings the body back, so the blink rule no
            // longer applies to it. The final state is checked after the loop instead.
            if (!p->is_invincible) break;
            const double left = p->life.invincible_timer();
            // The time left is cut into slices of one interval, and the body shows in the even
            // ones. With 0.07, 0.48 s left gives slice 6 and a visible body, while 0.40 s gives
            // slice 5 and a hidden one. For an interval of zero the first test short-circuits,
            // which keeps the division by zero from being evaluated.
            const bool shown = !c.blinks || static_cast<int>(left / c.blink_interval) % 2 == 0;
            EXPECT_EQ(p->visual->is_visible(), shown) << left;
            if (!p->visual->is_visible()) ++hidden_steps;
        }
        EXPECT_EQ(hidden_steps > 0, c.blinks);
        EXPECT_TRUE(p->visual->is_visible());
        EXPECT_TRUE(p->hurtbox->enabled());
        EXPECT_EQ(rig.names(), std::vector<std::string>{"player_invincibility_ended"});
    }
}

TEST(PlayerLife, ARestoredInvincibilitySetsTheHurtboxAndShowsALivingBody) {
    struct Case {
        const char* what;
        double seconds_left;
        bool dead;
        bool invincible;
        bool hurtbox_on;
        bool shown;  ///< the body hidden mid-blink before
    };
    // A body that is still invincible stays as hidden as it was, with its hurtbox off. One whose
    // time has run out is shown and can be hit again. Zero seconds on a dead body must do neither,
    // or a corpse would reappear and take hits.
    const Case cases[] = {
        {"invincible a while", 0.75, false, true, false, false},
        {"no longer invincible", 0.0, false, false, true, true},
        {"dead", 0.0, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->start_invincibility(2.0);
        p->visual->hide();
        rig.log->clear();
        // The soldier in this test is alive in all three cases, so the outcome for "dead" comes
        // from the flag passed in and not from the soldier's own health.
        p->life.restore_invincibility(c.seconds_left, c.dead);
        EXPECT_EQ(p->is_invincible, c.invincible);
        EXPECT_DOUBLE_EQ(p->life.invincible_timer(), c.seconds_left);
        EXPECT_EQ(p->hurtbox->enabled(), c.hurtbox_on);
        EXPECT_EQ(p->visual->is_visible(), c.shown);
        EXPECT_TRUE(rig.log->lines.empty());  // nothing announced: the server did that
    }
}

TEST(PlayerLife, DeathLaunchesOrHidesTheBodyAndRespawnsWhereItBelongs) {
    struct Case {
        const char* name;
        Type type;
        int facing;
        bool without_legs;
        Vector2 launch;
        bool shown;
        float rotation_degrees;
        Color tint;
    };
    const Color white(1, 1, 1, 1);
    // The sideways launch is against the facing, and negative y is up: facing right, a shot gives
    // -70; facing left, an explosion gives +125 and a higher throw. A fall gets no launch at all,
    // since its body is hidden.
    const Case cases[] = {
        {"a fall hides the body", Type::FALL, 1, false, {0, 0}, false, 0.0f, white},
        {"a shot hops it backwards", Type::BULLET, 1, false, {-70, -225}, true, 0.0f, white},
        {"an explosion throws it", Type::EXPLOSION, -1, false, {125, -325}, true, 0.0f, white},
        {"fire chars it", Type::FIRE, 1, false, {-70, -225}, true, 0.0f, {0.35f, 0.2f, 0.15f}},
        {"without legs it tips over", Type::BULLET, -1, true, {70, -225}, true, 90.0f, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        // A few steps on the floor come first, so that the safe position read next belongs to
        // solid ground.
        rig.step(p, 0, 0.0f, 3);
        // Copied before the soldier is moved out over empty air, because a fall must return to
        // this spot and not to where the death happened.
        const Vector2 safe = p->last_safe_position;
        // A fall is taken over empty air; the rest on the floor.
        if (c.type == Type::FALL) p->set_global_position({300.0f, -100.0f});
        p->set_facing(c.facing);
        // A soldier without a legs sprite takes the other death path: the whole body is turned by
        // 90 degrees. The respawn has to undo that turn, which the zero rotation below checks.
        if (c.without_legs) p->sprites.legs_sprite = nullptr;
        const Vector2 died_at = p->global_position();
        p->kill(c.type);
        ASSERT_TRUE(p->machine->is_in("Dead"));
        EXPECT_EQ(p->velocity(), c.launch);
        EXPECT_EQ(p->visual->is_visible(), c.shown);
        EXPECT_NEAR(p->visual->rotation_degrees(), c.rotation_degrees, 1e-4f);
        EXPECT_EQ(p->visual->modulate(), c.tint);
        EXPECT_FALSE(p->input_enabled);
        EXPECT_FALSE(p->hurtbox->enabled());

        const int steps = step_until_alive(rig, p);
        // The wait of 1.2 s is 72 steps at 60 a second. One step more is allowed because the timer
        // is counted down in fractions that do not add up exactly.
        EXPECT_GE(steps, 72);  // 1.2 s
        EXPECT_LE(steps, 73);
        ASSERT_TRUE(p->machine->is_in("Idle"));
        EXPECT_TRUE(p->is_alive());
        EXPECT_TRUE(p->input_enabled);
        EXPECT_TRUE(p->visual->is_visible());
        EXPECT_EQ(p->visual->modulate(), white);
        EXPECT_EQ(p->visual->rotation(), 0.0f);
        EXPECT_TRUE(p->is_invincible);
        EXPECT_EQ(p->sprites.legs_override(), "respawn");
        if (c.type == Type::FALL) {
            EXPECT_EQ(p->global_position(), safe);
        } else {
            // Where the body came to rest: behind the spot of death, on the floor.
            EXPECT_GT((p->global_position().x - died_at.x) * static_cast<float>(-c.facing), 5.0f);
            EXPECT_NEAR(p->global_position().y, SoldierRig::FLOOR_Y, 1.0f);
        }
    }
}

TEST(PlayerLife, TheDeathChainReachesTheBusInOrder) {
    struct Case {
        const char* name;
        int armor;
        int hostages;
        bool killed;  ///< by kill, else by a hit
        std::vector<std::string> expected;
    };
    // A kill has no "damaged" line because it does not go through a hit. Armour is emptied after
    // "died" but before the bus hears player_died, and the hostages are lost only after the life
    // is taken. The state change comes last, so listeners to the earlier lines still find the
    // machine in Idle.
    const Case cases[] = {
        {"a hit",
         0,
         0,
         false,
         {"damaged", "health_changed", "died", "player_died", "lives_changed(0, 2)",
          "state_changed(Idle, Dead)"}},
        {"a kill with armour and hostages",
         2,
         3,
         true,
         {"health_changed", "died", "armor_changed(0, 0)", "player_died", "lives_changed(0, 2)",
          "hostages_lost(0, 3)", "hostages_changed(0, 0)", "state_changed(Idle, Dead)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoldierRig rig;
        // The component signals are written into the same list as the bus events. Only one shared
        // list can show the order between the two kinds.
        std::vector<std::string>& lines = rig.log->lines;
        // Heard before the soldier's own listeners, as the components emit them.
        Player* p = rig.add_player({0.0f, SoldierRig::FLOOR_Y}, 0, [&](Player& body) {
            auto* health = body.get_node_as<HealthComponent>("HealthComponent");
            health->damaged.connect([&](const HitRef&) { lines.push_back("damaged"); });
            health->health_changed.connect([&](int, int) { lines.push_back("health_changed"); });
            health->died.connect([&](const HitRef&) { lines.push_back("died"); });
        });
        ASSERT_NE(p, nullptr);
        p->machine->state_changed.connect([&](const std::string& from, const std::string& to) {
            lines.push_back("state_changed(" + from + ", " + to + ")");
        });
        p->life.set_armor(c.armor);
        rig.state->players[0].hostages_freed = c.hostages;
        rig.log->clear();
        if (c.killed) {
            p->kill(Type::BULLET);
        } else {
            p->hurtbox->receive_hit(enemy_hit(1));
        }
        std::vector<std::string> seen;
        for (const std::string& line : lines) {
            // The arguments of player_died are dropped, so this test fixes the event's place in
            // the chain and not its contents. The other lines keep their arguments.
            seen.push_back(line.rfind("player_died(", 0) == 0 ? "player_died" : line);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(PlayerLife, TheLastLifeEndsTheRunUnlessAContinueComesAtOnce) {
    struct Case {
        bool continue_at_once;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {"player_out", "game_over"}},
        {true, {"player_out", "continue_used", "player_respawned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.continue_at_once ? "continued" : "alone");
        SoldierRig rig;
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        rig.state->checkpoint_position = {160.0f, SoldierRig::FLOOR_Y};
        rig.state->players[0].lives = 1;
        if (c.continue_at_once) {
            // The continue is granted inside the player_out signal itself, before its emit
            // returns. That is the last moment at which it can stop game_over from following.
            rig.events->player_out.connect([&](int slot) { rig.state->use_continue(slot); });
        }
        p->kill(Type::BULLET);
        // Cleared after the kill, so player_out has to come during the steps that follow and not
        // at the moment of death.
        rig.log->clear();
        // 150 steps are 2.5 s, well past the 1.2 s wait for a respawn. A soldier still dead by
        // then is out of the run and not merely waiting.
        step_until_alive(rig, p, 150);
        std::vector<std::string> seen;
        for (const std::string& name : rig.names()) {
            if (name == "player_out" || name == "continue_used" || name == "player_respawned" ||
                name == "game_over") {
                seen.push_back(name);
            }
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(p->is_alive(), c.continue_at_once);
        if (c.continue_at_once) {
            // A continue brings the soldier back at the checkpoint, unlike an ordinary respawn
            // after a shot, which uses the place where the body came to rest.
            EXPECT_EQ(p->global_position(), rig.state->checkpoint_position);
        } else {
            EXPECT_TRUE(p->machine->is_in("Dead"));
        }
    }
}

TEST(PlayerLife, AContinueRespawnsOnlyDeadPlayersOfItsSlot) {
    struct Case {
        int slot;
        bool authority;
        bool first_respawned;
    };
    // Slot -1 means every slot, and 0 or 1 names a single one. The last row is a client, which
    // must not respawn anyone by itself even though the continue is for all.
    const Case cases[] = {{-1, true, true}, {0, true, true}, {1, true, false}, {-1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "continue " << c.slot << " authority " << c.authority);
        SoldierRig rig;
        rig.go_online(2);
        Player* first = rig.add_player({0.0f, SoldierRig::FLOOR_Y}, 0);
        Player* second = rig.add_player({60.0f, SoldierRig::FLOOR_Y}, 1);
        ASSERT_NE(second, nullptr);
        rig.state->checkpoint_position = {200.0f, SoldierRig::FLOOR_Y};
        first->kill(Type::BULLET);
        // The mode changes only after the kill, so the death is handled with authority in each
        // case and only the answer to the continue differs.
        if (!c.authority) rig.net->set_mode(Net::Mode::CLIENT);
        const Vector2 second_at = second->global_position();
        // No step follows the emit, so the respawn has to be complete by the time the signal
        // returns.
        rig.events->continue_used.emit(c.slot);
        EXPECT_EQ(first->is_alive(), c.first_respawned);
        if (c.first_respawned) {
            EXPECT_EQ(first->global_position(), rig.state->checkpoint_position);
        }
        // The second soldier is alive in all cases, including those where the continue covers slot
        // 1. Moving a living soldier to the checkpoint would be caught here.
        EXPECT_EQ(second->global_position(), second_at);
        EXPECT_TRUE(second->is_alive());
    }
}

// A blast that notes how it was set up.
class BombTestBlast : public Transformable, public BlastSetup {
    TARVIK_CLASS(BombTestBlast, Transformable)

public:
    static void bind(ClassBuilder<BombTestBlast>& b) {
        // The owner's slot is not an argument of setup, so it is bound as a property and can be
        // reached by name.
        b.property("owner_slot", &BombTestBlast::owner_slot);
    }
    void setup(Damage::Team t, int d) override {
        team = t;
        damage = d;
    }
    // These starting values differ from what the bomb must set (PLAYER, 20 and slot 0), so a blast
    // that was never set up fails the checks.
    Damage::Team team = Damage::Team::NEUTRAL;
    int damage = -1;
    int owner_slot = -1;
};

std::shared_ptr<SceneAsset> scene_of(const std::string& json, const std::string& path) {
    Variant data;
    EXPECT_TRUE(parse_json(json, data));
    // The path also becomes the key under which the pools file nodes spawned from this scene,
    // which is how active_under finds them. A scene that fails to load is returned as null.
    auto scene = SceneAsset::from_data(data, path);
    if (scene) scene->set_path(path);
    return scene;
}

int active_under(Pools& pools, const std::string& key) {
    int count = 0;
    for (const auto& child : pools.children()) {
        // Children of the pools can be inactive, so counting by key alone would include nodes that
        // are no longer in play.
        if (Pools::is_active(child.get()) && child->get_meta(Pools::KEY_META).to_string() == key) {
            ++count;
        }
    }
    return count;
}

TEST(PlayerLife, TheScreenBombFlashesBlastsAndClearsEnemyFire) {
    struct Case {
        bool with_frame;
        Vector2 centre;
    };
    // The frame's rectangle starts at (0, -270) and measures 480 by 270, so its centre is (240,
    // -135). Without a frame the blast goes to the soldier's own position, and the second centre
    // listed here is not compared.
    const Case cases[] = {{true, {240.0f, -135.0f}}, {false, {0.0f, SoldierRig::FLOOR_Y}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.with_frame ? "with a camera frame" : "without one");
        SoldierRig rig;
        ClassDB::register_class<BombTestBlast>(ClassKind::GAME);
        rig.save->set_option("screen_bomb_on_respawn", true, false);
        if (c.with_frame) {
            rig.level->add_new_child<CameraFrame>()->set_rect(
                Rect2(Vector2(0.0f, -270.0f), Vector2(480.0f, 270.0f)));
        }
        Player* p = rig.add_player();
        ASSERT_NE(p, nullptr);
        p->life.screen_bomb_scene =
            scene_of(R"({"format": 1, "nodes": [{"name": "B", "type": "BombTestBlast"}]})",
                     "scenes/test/bomb_blast");
        const std::string impact = "scenes/projectiles/bullet_impact";
        const std::string bullet = "scenes/projectiles/enemy_bullet";
        auto gun = std::make_shared<WeaponData>();
        auto fire = [&](Damage::Team team) {
            const Vector2 at{100.0f, -150.0f};
            auto* shot = dynamic_cast<Projectile*>(rig.pools->spawn(bullet, at));
            // A failed assertion leaves only this lambda, not the test. A shot that could not be
            // spawned is caught later by the count of 3 active bullets.
            ASSERT_NE(shot, nullptr);
            shot->launch(at, {0.0f, -1.0f}, gun.get(), team);
            shot->velocity = {0.0f, 0.0f};  // hangs in view until the bomb
        };
        fire(Damage::Team::ENEMY);
        fire(Damage::Team::ENEMY);
        fire(Damage::Team::PLAYER);
        const std::string other_fire = "scenes/test/enemy_spark";
        auto* spark = dynamic_cast<OverlapArea*>(rig.pools->spawn(
            scene_of(R"({"format": 1, "nodes": [{"name": "S", "type": "OverlapArea"}]})",
                     other_fire),
            {0.0f, -50.0f}));
        ASSERT_NE(spark, nullptr);
        // The spark is a plain OverlapArea and not a Projectile; only its collision layer marks it
        // as enemy fire. The bomb must therefore clear by layer, as a search by type would miss
        // it.
        spark->set_collision_layer(Layers::ENEMY_PROJECTILE);
        rig.step(p);
        ASSERT_EQ(active_under(*rig.pools, bullet), 3);
        ASSERT_EQ(active_under(*rig.pools, other_fire), 1);

        p->kill(Type::BULLET);
        rig.log->clear();
        step_until_alive(rig, p);
        const std::vector<std::string> names = rig.names();
        const auto respawned = std::find(names.begin(), names.end(), "player_respawned");
        ASSERT_NE(respawned, names.end());
        // Guards the read of the next name, which would run past the end if the respawn were the
        // last event.
        ASSERT_NE(respawned + 1, names.end());
        EXPECT_EQ(*(respawned + 1), "screen_flash");
        const auto flash = std::find_if(
            rig.log->lines.begin(), rig.log->lines.end(),
            [](const std::string& line) { return line.rfind("screen_flash(", 0) == 0; });
        ASSERT_NE(flash, rig.log->lines.end());
        EXPECT_EQ(flash->rfind("screen_flash((1, 1, 1, 1), 0.2", 0), 0u) << *flash;

        rig.graph.step_physics(1);  // taking and giving back settle at the end of the frame
        EXPECT_EQ(active_under(*rig.pools, bullet), 1);  // the player's own shot flies on
        EXPECT_EQ(active_under(*rig.pools, other_fire), 0);
        // The two enemy bullets have to vanish without leaving impact effects behind.
        EXPECT_EQ(active_under(*rig.pools, impact), 0);
        BombTestBlast* blast = nullptr;
        for (const auto& child : rig.pools->children()) {
            if (auto* b = dynamic_cast<BombTestBlast*>(child.get())) blast = b;
        }
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->global_position(), c.with_frame ? c.centre : p->global_position());
        EXPECT_EQ(blast->team, Damage::Team::PLAYER);
        EXPECT_EQ(blast->damage, 20);
        EXPECT_EQ(blast->owner_slot, 0);
    }
}

}  // namespace
}  // namespace tarvik
