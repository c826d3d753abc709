// The enemies' test ground (scenes/test/enemy_sandbox): the soldier's sandbox with every enemy
// kind built so far standing on the ground, each in its first behaviour state.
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

TEST(EnemySandbox, HoldsEveryKindStandingAndOnPatrol) {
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
        ++kinds[enemy->data->id];
        EXPECT_TRUE(enemy->is_on_floor()) << enemy->name();
        EXPECT_TRUE(enemy->machine->is_in("Patrol")) << enemy->name();
    }
    const std::map<std::string, int> expected{{"dog", 2}, {"elite_soldier", 2}, {"soldier", 3}};
    EXPECT_EQ(kinds, expected);
}

}  // namespace
}  // namespace tarvik
