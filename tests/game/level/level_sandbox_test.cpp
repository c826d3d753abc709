// LevelSandbox: the hand-made test level plays from start to level_completed headless: one
// soldier driven through its input frame runs right shooting, frees the hostages, clears both go
// zones with the enemies their spawn zones stagger in, jumps the pit, the block and the swamp,
// passes the checkpoint, shoots down the stand-in boss in the arena, and the results are saved
// with the next level unlocked, in a fresh user folder. Drawn mid-scroll, the camera frame holds
// enemies, a hostage and props; a go zone holds until its spawn zone's last enemy is killed.
#include "game/level/level_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/render/gl/offscreen_display.h"
#include "../support/event_log.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/player_input.h"
#include "game/enemies/enemy.h"
#include "game/game_services.h"
#include "game/hostages/hostage.h"
#include "game/level/boss_arena.h"
#include "game/level/go_zone.h"
#include "game/level/level_records.h"
#include "game/level/sandbox_boss.h"
#include "game/level_objects/level_spawn_zone.h"
#include "game/player/player.h"
#include "game/props/destructible_prop.h"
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

/// One step of the scripted run: right, shooting half the time unless told to hold fire,
/// jumping held over the pit (800..832), the block (1360..1424) and the swamp (1504..1536).
void play_step(const Player& soldier, PlayerInput& input, int step, bool fire = true) {
    const float x = soldier.global_position().x;
    uint32_t buttons = fire && step % 8 < 4 ? uint32_t{PlayerInput::FIRE} : 0u;
    if ((x > 750.0f && x < 835.0f) || (x > 1315.0f && x < 1430.0f) ||
        (x > 1460.0f && x < 1540.0f)) {
        buttons |= PlayerInput::JUMP;
    }
    input.advance(PlayerInput::encode(buttons, 1.0f, 0.0f));
}

template <typename T>
std::vector<T*> all_of(Node& root) {
    std::vector<T*> found;
    const auto visit = [&](auto&& self, Node& node) -> void {
        if (auto* t = dynamic_cast<T*>(&node)) found.push_back(t);
        for (const auto& child : node.children()) self(self, *child);
    };
    visit(visit, root);
    return found;
}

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
    int step = 0;
    float furthest = 0.0f;
    for (; step < 60 * 90 && rig.count("level_completed(") == 0; ++step) {
        furthest = std::max(furthest, soldier->global_position().x);
        play_step(*soldier, *input, step);
        rig.graph.step_physics();
    }
    ASSERT_EQ(rig.count("level_completed("), 1)
        << "soldier at " << soldier->global_position().x << ", furthest " << furthest;
    EXPECT_EQ(rig.count("go_zone_cleared("), 2);
    EXPECT_EQ(rig.count("hostage_freed("), 2);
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

TEST(LevelSandbox, AGoZoneHoldsUntilItsSpawnZoneHasStaggeredInItsLastEnemyAndLostIt) {
    struct Case {
        const char* what;
        double stagger;
    };
    const Case cases[] = {
        {"a stagger over before the first count", 0.3},
        {"a stagger outlasting the minimum lock time", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SandboxLevelRig rig;
        ASSERT_NE(rig.level, nullptr);
        auto* zone = rig.level->get_node_as<GoZone>("Triggers/GoZone1");
        auto* spawns = rig.level->get_node_as<LevelSpawnZone>("Triggers/SpawnZone1");
        auto* guard = rig.level->get_node_as<Enemy>("Entities/Guard");
        ASSERT_TRUE(zone && spawns && guard);
        // Only the spawn zone and what it sends may hold the lock.
        guard->kill(Damage::Type::BULLET, 0);
        spawns->stagger = c.stagger;
        spawns->trigger();
        Player* soldier = rig.level->players[0].get();
        soldier->set_global_position({320.0f, 224.0f});
        rig.graph.step_physics();
        ASSERT_TRUE(zone->is_locked);
        const auto alive = [&] {
            std::vector<Enemy*> out;
            for (Enemy* e : all_of<Enemy>(*rig.level->get_node("Entities"))) {
                if (e != guard && e->is_alive()) out.push_back(e);
            }
            return out;
        };
        // Each enemy is shot the step it appears, so while the zone staggers it holds alone.
        int steps = 0;
        for (; spawns->is_busy() && steps < 600; ++steps) {
            EXPECT_TRUE(zone->is_locked) << "step " << steps;
            for (Enemy* e : alive()) e->kill(Damage::Type::BULLET, 0);
            rig.graph.step_physics();
        }
        ASSERT_FALSE(spawns->is_busy());
        std::vector<Enemy*> last = alive();
        ASSERT_EQ(last.size(), 1u);
        rig.graph.step_physics(120);
        EXPECT_TRUE(zone->is_locked) << "the last enemy still stands";
        EXPECT_FALSE(zone->is_cleared);
        last[0]->kill(Damage::Type::BULLET, 0);
        for (int i = 0; i < 60 * 4 && !zone->is_cleared; ++i) rig.graph.step_physics();
        EXPECT_TRUE(zone->is_cleared);
        EXPECT_FALSE(zone->is_locked);
        EXPECT_EQ(rig.count("go_zone_cleared("), 1);
    }
}

TEST(LevelSandboxScreenshot, MidScrollTheFrameHoldsEnemiesAHostageAndProps) {
    constexpr int WIDTH = 480;
    constexpr int HEIGHT = 270;
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    SandboxLevelRig rig;
    ASSERT_NE(rig.level, nullptr);
    Player* soldier = rig.level->players[0].get();
    auto input = PlayerInput::from_frame(0);
    soldier->input = input;
    auto* spawns = rig.level->get_node_as<LevelSpawnZone>("Triggers/SpawnZone1");
    ASSERT_NE(spawns, nullptr);
    // On the scripted run, holding fire so the hostage ahead stays tied, until the first spawn
    // zone has sent all its enemies.
    int step = 0;
    for (; step < 60 * 20 && !(spawns->has_triggered() && !spawns->is_busy()); ++step) {
        play_step(*soldier, *input, step, false);
        rig.graph.step_physics();
    }
    rig.graph.step_physics(6);
    const CameraFrame* frame = rig.level->camera_frame();
    ASSERT_NE(frame, nullptr);
    const Rect2 view = frame->rect();
    EXPECT_GT(view.position.x, 0.0f) << "the camera has scrolled";
    const auto in_view = [&](const Transformable* t) {
        const Vector2 p = t->global_position();
        return p.x >= view.position.x && p.x <= view.end().x && p.y >= view.position.y &&
               p.y <= view.end().y;
    };
    int enemies = 0, tied = 0, props = 0;
    for (Enemy* e : all_of<Enemy>(*rig.level)) enemies += e->is_alive() && in_view(e);
    for (Hostage* h : all_of<Hostage>(*rig.level)) tied += h->is_tied() && in_view(h);
    for (DestructibleProp* p : all_of<DestructibleProp>(*rig.level)) props += in_view(p);
    EXPECT_GE(enemies, 2);
    EXPECT_GE(tied, 1);
    EXPECT_GE(props, 3);

    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), WIDTH);
    ASSERT_EQ(picture.height(), HEIGHT);
    // Kept for a look: $TARVIK_SCREENSHOT_DIR or the temp folder.
    const char* dir = std::getenv("TARVIK_SCREENSHOT_DIR");
    const std::filesystem::path path =
        dir ? std::filesystem::path(dir)
            : std::filesystem::temp_directory_path() / "tarvik_level_screens";
    std::filesystem::create_directories(path);
    EXPECT_TRUE(picture.save_png_file((path / "level_sandbox_mid_scroll.png").string()));
}

}  // namespace
}  // namespace tarvik
