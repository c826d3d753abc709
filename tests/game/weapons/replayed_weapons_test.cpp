// A replayed soldier step replays the knife and the grenade thrower too: their cooldowns start
// as in the live step, but nothing is hit, thrown, spent, sounded or announced.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arsenal_rig.h"
#include "game/services/game_state.h"
#include "game/weapons/grenade_thrower.h"
#include "game/weapons/melee_knife.h"

namespace tarvik {
namespace {

using testing::ArsenalRig;

constexpr double DT = 1.0 / 60.0;
const Vector2 PLAYER_AT{100.0f, 200.0f};

/// One step of the soldier with `buttons` newly held: a live one, or a replay as
/// reconciliation runs it (outside the physics step, the body's own hook off).
void soldier_step(ArsenalRig& rig, uint32_t buttons, bool replay) {
    if (!replay) {
        rig.step(buttons);
        return;
    }
    rig.player->set_physics_process(false);
    rig.player->input->advance(PlayerInput::encode(buttons, 0, 0));
    rig.player->step(DT, true);
}

TEST(ReplayedWeapons, TheKnifeAndTheThrowerCountButDoNothingOnAReplay) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        ArsenalRig rig;
        Player* p = rig.add_player(PLAYER_AT);
        auto* knife = p->get_node_as<MeleeKnife>("Knife");
        auto* thrower = p->get_node_as<GrenadeThrower>("GrenadeThrower");
        ASSERT_NE(knife, nullptr);
        ASSERT_NE(thrower, nullptr);
        HurtboxComponent* enemy = rig.add_hurtbox(PLAYER_AT + Vector2(18.0f, -22.0f),
                                                  Damage::Team::ENEMY, Layers::ENEMY_HURTBOX);
        rig.step();  // the knife's area learns what it overlaps
        const int grenades = rig.state->run_state(0)->grenades;
        rig.log->clear();

        soldier_step(rig, PlayerInput::FIRE | PlayerInput::GRENADE, replay);

        EXPECT_GT(knife->strike_cooldown_left(), 0.0);
        EXPECT_GT(p->weapon_handler->suppressed(), 0.0);  // the gun stays silent either way
        EXPECT_GT(thrower->cooldown_left(), 0.0);
        EXPECT_EQ(rig.hits_on(enemy), replay ? 0 : 1);
        EXPECT_EQ(rig.state->run_state(0)->grenades, replay ? grenades : grenades - 1);
        EXPECT_EQ(rig.count("knife_slash"), replay ? 0 : 1);
        EXPECT_EQ(rig.count("grenade_throw"), replay ? 0 : 1);
        std::vector<std::string> names;
        for (const std::string& line : rig.log->lines) {
            names.push_back(line.substr(0, line.find('(')));
        }
        const std::vector<std::string> live_events{"melee_performed", "hit_stop",
                                                   "grenades_changed", "grenade_thrown"};
        EXPECT_EQ(names, replay ? std::vector<std::string>{} : live_events);
    }
}

}  // namespace
}  // namespace tarvik
