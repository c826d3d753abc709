// Each enemy kind against a real soldier, headless: standing near it, the kind hurts the soldier
// (rifle, grenade, bite, laser-aimed shot, dive, shells, sweep or bombs), and the soldier's own
// gun (the pistol, or the heavy machine gun for the armoured kinds) kills it, with the kill
// reported once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../player/soldier_rig.h"
#include "engine/core/log.h"
#include "game/components/health_component.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/player/player.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::SoldierRig;

struct Kind {
    const char* scene;
    const char* id;
    float aim_height;           ///< px above the position where the body is
    float height = 0.0f;        ///< px above the floor where it starts (the flyers)
    const char* gun = nullptr;  ///< the soldier's weapon against it; none: the pistol
    int steps = 600;            ///< how long the soldier has
};

constexpr const char* HEAVY = "resources/weapons/heavy_machine_gun";

constexpr Kind KINDS[] = {
    {"scenes/enemies/soldier/soldier", "soldier", 18.0f},
    {"scenes/enemies/elite_soldier/elite_soldier", "elite_soldier", 18.0f},
    {"scenes/enemies/dog/dog", "dog", 8.0f},
    {"scenes/enemies/sniper/sniper", "sniper", 16.0f},
    {"scenes/enemies/drone/drone", "drone", 0.0f, 50.0f},
    {"scenes/enemies/tank/tank", "tank", 14.0f, 0.0f, HEAVY, 1500},
    {"scenes/enemies/turret/turret", "turret", 12.0f, 0.0f, HEAVY, 900},
    {"scenes/enemies/helicopter/helicopter", "helicopter", 0.0f, 90.0f, HEAVY, 1200},
};

Enemy* add_enemy(SoldierRig& rig, const Kind& kind, float x) {
    auto scene = ResourceLoader::load_as<SceneAsset>(kind.scene);
    EXPECT_NE(scene, nullptr) << kind.scene;
    if (!scene) return nullptr;
    std::unique_ptr<Node> made = scene->create();
    auto* enemy = dynamic_cast<Enemy*>(made.get());
    if (enemy == nullptr) return nullptr;
    enemy->set_position({x, SoldierRig::FLOOR_Y - kind.height});
    rig.level->add_child(std::move(made));
    return enemy;
}

TEST(EnemyVersusSoldier, EveryKindHurtsTheSoldier) {
    for (const Kind& kind : KINDS) {
        LogCapture quiet;
        SoldierRig rig;
        Player* player = rig.add_player({0.0f, SoldierRig::FLOOR_Y});
        ASSERT_NE(player, nullptr);
        int hurt = 0;
        player->health->damaged.connect([&](const HitRef&) { ++hurt; });
        ASSERT_NE(add_enemy(rig, kind, 110.0f), nullptr);
        for (int i = 0; i < kind.steps && hurt == 0; ++i) rig.step(player);
        EXPECT_GT(hurt, 0) << kind.id;
    }
}

TEST(EnemyVersusSoldier, TheSoldierKillsEveryKind) {
    for (const Kind& kind : KINDS) {
        LogCapture quiet;
        SoldierRig rig;
        Player* player = rig.add_player({0.0f, SoldierRig::FLOOR_Y});
        ASSERT_NE(player, nullptr);
        player->health->invincible = true;  // this round is about the soldier's shots
        if (kind.gun != nullptr) {
            player->weapon_handler->equip(ResourceLoader::load_record<WeaponData>(kind.gun));
        }
        int kills = 0;
        std::string killed;
        rig.events->enemy_killed.connect([&](Node*, const std::string& id, int, int) {
            ++kills;
            killed = id;
        });
        Enemy* enemy = add_enemy(rig, kind, 110.0f);
        ASSERT_NE(enemy, nullptr);
        const Ref<Enemy> target(enemy);
        for (int i = 0; i < kind.steps && kills == 0 && target.is_valid(); ++i) {
            const Vector2 origin = player->global_position() + Vector2(0.0f, -24.0f);
            const Vector2 at = target->global_position() + Vector2(0.0f, -kind.aim_height);
            player->weapon_handler->try_fire(origin, (at - origin).normalized());
            rig.step(player);
        }
        EXPECT_EQ(kills, 1) << kind.id;
        EXPECT_EQ(killed, kind.id);
        EXPECT_EQ(rig.state->run_state(0)->score, enemy->data->score_value) << kind.id;
    }
}

}  // namespace
}  // namespace tarvik
