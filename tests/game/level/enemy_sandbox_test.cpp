// The enemies' test ground (scenes/test/enemy_sandbox): the soldier's sandbox with every enemy
// kind on the ground or in the air, each in its first behaviour state, and a wave of drones.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "sandbox_rig.h"

namespace tarvik {
namespace {

void collect(Node* node, std::vector<Enemy*>& out) {
    if (auto* enemy = dynamic_cast<Enemy*>(node)) out.push_back(enemy);
    for (const auto& child : node->children()) collect(child.get(), out);
}

const std::map<std::string, std::string> FIRST_STATES{
    {"soldier", "Patrol"}, {"elite_soldier", "Patrol"}, {"dog", "Patrol"},   {"sniper", "Idle"},
    {"drone", "Hover"},    {"helicopter", "Fly"},       {"tank", "Advance"}, {"turret", "Idle"}};

TEST(EnemySandbox, HoldsEveryKindInItsFirstState) {
    LogCapture quiet;  // missing sound files
    testing::SandboxRig rig("scenes/test/enemy_sandbox");
    ASSERT_NE(rig.sandbox, nullptr);
    ASSERT_NE(rig.sandbox->player(), nullptr);
    rig.graph.step_physics(30);
    std::vector<Enemy*> enemies;
    collect(rig.sandbox, enemies);
    std::map<std::string, int> kinds;
    for (Enemy* enemy : enemies) {
        ASSERT_NE(enemy->data, nullptr) << enemy->name();
        const std::string& id = enemy->data->id;
        ++kinds[id];
        const bool walks = id != "drone" && id != "helicopter" && id != "turret";
        if (walks) {
            EXPECT_TRUE(enemy->is_on_floor()) << enemy->name();
        }
        EXPECT_TRUE(enemy->machine->is_in(FIRST_STATES.at(id))) << enemy->name();
    }
    const std::map<std::string, int> expected{
        {"dog", 2},    {"drone", 1},   {"elite_soldier", 2}, {"helicopter", 1},
        {"sniper", 1}, {"soldier", 3}, {"tank", 1},          {"turret", 1}};
    EXPECT_EQ(kinds, expected);
}

}  // namespace
}  // namespace tarvik
