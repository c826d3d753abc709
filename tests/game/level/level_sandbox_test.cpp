// LevelSandbox: the hand-made test level plays from start to level_completed headless: one
// soldier driven through its input frame runs right, clears the go zones, jumps the pit and the
// block, passes the checkpoint, shoots down the stand-in boss in the arena, and the results are
// saved with the next level unlocked, in a fresh user folder.
#include "game/level/level_sandbox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../support/event_log.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/player_input.h"
#include "game/level/boss_arena.h"
#include "game/level/go_zone.h"
#include "game/level/level_records.h"
#include "game/level/sandbox_boss.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

constexpr const char* SCENE = "scenes/test/level_sandbox";

struct SandboxLevelRig {
    SandboxLevelRig() {
        register_engine_classes();
        register_game_classes();
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        Services::of(graph).audio_manager()->set_silent(true);
        log.emplace(*Services::of(graph).events());
        auto scene = ResourceLoader::load_as<SceneAsset>(SCENE);
        EXPECT_NE(scene, nullptr);
        std::unique_ptr<Node> root = scene ? scene->create() : nullptr;
        level = dynamic_cast<LevelSandbox*>(root.get());
        EXPECT_NE(level, nullptr);
        if (!level) return;
        // Played as the first level, so that finishing it unlocks the second.
        level->level_data = LevelRecords::load("level1", "LevelSandboxTest");
        graph.change_scene_to_node(std::move(root));
        graph.step_physics();
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    testing::TempUserDir user;
    std::optional<testing::EventLog> log;
    SceneGraph graph;
    LevelSandbox* level = nullptr;
};

TEST(LevelSandbox, LaysOutAPlayableLevel) {
    SandboxLevelRig rig;
    ASSERT_NE(rig.level, nullptr);
    EXPECT_NE(rig.level->get_node("Triggers/GoZone1"), nullptr);
    EXPECT_NE(rig.level->get_node("Triggers/Checkpoint1"), nullptr);
    auto* arena = rig.level->get_node_as<BossArena>("Triggers/BossArena");
    ASSERT_NE(arena, nullptr);
    EXPECT_NE(dynamic_cast<SandboxBoss*>(arena->boss()), nullptr);
    ASSERT_EQ(rig.level->players.size(), 1u);
    rig.graph.step_physics(30);
    Player* soldier = rig.level->players[0].get();
    EXPECT_NEAR(soldier->global_position().y, 224.0f, 0.5f);
    EXPECT_NE(rig.level->camera_frame(), nullptr);
}

TEST(LevelSandbox, PlaysFromStartToLevelCompleted) {
    SandboxLevelRig rig;
    ASSERT_NE(rig.level, nullptr);
    Player* soldier = rig.level->players[0].get();
    ASSERT_NE(soldier, nullptr);
    auto input = PlayerInput::from_frame(0);
    soldier->input = input;
    const auto jump_here = [](float x) {
        // Over the pit (800..832) and the block (1120..1184), jump held for the full height.
        return (x > 750.0f && x < 835.0f) || (x > 1080.0f && x < 1190.0f);
    };
    int step = 0;
    float furthest = 0.0f;
    for (; step < 60 * 90 && rig.count("level_completed(") == 0; ++step) {
        const float x = soldier->global_position().x;
        furthest = std::max(furthest, x);
        uint32_t buttons = step % 8 < 4 ? uint32_t{PlayerInput::FIRE} : 0u;
        if (jump_here(x)) buttons |= PlayerInput::JUMP;
        input->advance(PlayerInput::encode(buttons, 1.0f, 0.0f));
        rig.graph.step_physics();
    }
    ASSERT_EQ(rig.count("level_completed("), 1)
        << "soldier at " << soldier->global_position().x << ", furthest " << furthest;
    EXPECT_EQ(rig.count("go_zone_cleared("), 2);
    EXPECT_EQ(rig.count("checkpoint_reached(1"), 1);
    EXPECT_EQ(rig.count("boss_defeated("), 1);
    EXPECT_EQ(rig.count("player_died("), 0);
    SaveManager* save = Services::of(rig.graph).save_manager();
    const Dictionary record = save->get_level_record("level1");
    EXPECT_TRUE(record.get("completed").to_bool());
    EXPECT_GE(record.get("best_score").to_int(), 5000);
    EXPECT_GT(record.get("best_time").to_float(), 0.0);
    EXPECT_TRUE(save->is_level_unlocked(1));
    // What the file holds, read back by a fresh manager.
    SaveManager reread;
    reread.load_game();
    EXPECT_TRUE(reread.is_level_unlocked(1));
    EXPECT_TRUE(reread.get_level_record("level1").get("completed").to_bool());
}

}  // namespace
}  // namespace tarvik
