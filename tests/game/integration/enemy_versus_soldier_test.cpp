// Each enemy kind against a real soldier, headless: standing near it, the kind hurts the soldier
// (rifle, grenade or bite), and the soldier's own pistol kills it, with the kill reported once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../player/soldier_rig.h"
#include "engine/core/log.h"
#include "game/components/health_component.h"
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
    float aim_height;  ///< px above the feet where the body is
};

constexpr Kind KINDS[] = {
    {"scenes/enemies/soldier/soldier", "soldier", 18.0f},
    {"scenes/enemies/elite_soldier/elite_soldier", "elite_soldier", 18.0f},
    {"scenes/enemies/dog/dog", "dog", 8.0f},
};

Enemy* add_enemy(SoldierRig& rig, const Kind& kind, float x) {
    auto scene = ResourceLoader::load_as<SceneAsset>(kind.scene);
    EXPECT_NE(scene, nullptr) << kind.scene;
    if (!scene) return nullptr;
    std::unique_ptr<Node> made = scene->create();
    auto* enemy = dynamic_cast<Enemy*>(made.get());
    if (enemy == nullptr) return nullptr;
    enemy->set_position({x, SoldierRig::FLOOR_Y});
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
        for (int i = 0; i < 600 && hurt == 0; ++i) rig.step(player);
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
        int kills = 0;
        std::string killed;
        rig.events->enemy_killed.connect([&](Node*, const std::string& id, int, int) {
            ++kills;
            killed = id;
        });
        Enemy* enemy = add_enemy(rig, kind, 110.0f);
        ASSERT_NE(enemy, nullptr);
        const Ref<Enemy> target(enemy);
        for (int i = 0; i < 600 && kills == 0 && target.is_valid(); ++i) {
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
