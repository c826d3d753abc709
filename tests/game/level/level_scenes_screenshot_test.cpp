// The three built levels drawn through the real renderer at their start: the soldier runs right
// until the first spawn zone's enemies are on screen; the picture then shows the backdrop, the
// ground under the soldier (it goes when the tile layers are hidden) and the enemies (they go
// when hidden). The pictures are kept for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../engine/render/gl/offscreen_display.h"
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
#include "game/level/level.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

struct LevelRun {
    explicit LevelRun(const std::string& scene_path) {
        register_engine_classes();
        register_game_classes();
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        Services::of(graph).audio_manager()->set_silent(true);
        auto scene = ResourceLoader::load_as<SceneAsset>(scene_path);
        std::unique_ptr<Node> root = scene ? scene->create() : nullptr;
        level = dynamic_cast<Level*>(root.get());
        if (!level) return;
        graph.change_scene_to_node(std::move(root));
        graph.step_physics();
    }

    /// The living enemies inside the camera frame.
    std::vector<Enemy*> enemies_in_view() {
        std::vector<Enemy*> found;
        const Rect2 view = level->camera_frame()->rect();
        const auto visit = [&](auto&& self, Node& node) -> void {
            if (auto* enemy = dynamic_cast<Enemy*>(&node); enemy && enemy->is_alive()) {
                const Vector2 p = enemy->global_position();
                if (view.has_point(p)) found.push_back(enemy);
            }
            for (const auto& child : node.children()) self(self, *child);
        };
        visit(visit, *level);
        return found;
    }

    testing::TempUserDir user;
    SceneGraph graph;
    Level* level = nullptr;
};

int pixels_changed(const Image& a, const Image& b, int top, int bottom) {
    int changed = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, HEIGHT); ++y) {
        for (int x = 0; x < WIDTH; ++x) changed += a.get_pixel(x, y) == b.get_pixel(x, y) ? 0 : 1;
    }
    return changed;
}

void set_visible(Level& level, const char* name, bool visible) {
    if (auto* node = level.get_node_as<Drawable>(name)) node->set_visible(visible);
}

TEST(LevelScenesScreenshot, EachLevelStartsWithItsBackdropGroundAndFirstEnemies) {
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    const char* dir = std::getenv("TARVIK_SCREENSHOT_DIR");
    const std::filesystem::path out =
        dir ? std::filesystem::path(dir)
            : std::filesystem::temp_directory_path() / "tarvik_level_screens";
    std::filesystem::create_directories(out);

    for (const char* id : {"level1", "level2", "level3"}) {
        SCOPED_TRACE(id);
        LevelRun run(std::string("levels/") + id + "/" + id);
        ASSERT_NE(run.level, nullptr);
        ASSERT_FALSE(run.level->players.empty());
        Player* soldier = run.level->players[0].get();
        ASSERT_NE(soldier, nullptr);
        auto input = PlayerInput::from_frame(0);
        soldier->input = input;

        // Right, hopping now and then over what stands in the way, until enemies show.
        std::vector<Enemy*> enemies;
        for (int step = 0; step < 1200 && enemies.empty(); ++step) {
            const uint32_t buttons = step % 40 < 10 ? uint32_t{PlayerInput::JUMP} : 0u;
            input->advance(PlayerInput::encode(buttons, 1.0f, 0.0f));
            run.graph.step_physics();
            enemies = run.enemies_in_view();
        }
        ASSERT_FALSE(enemies.empty()) << "no enemy came on screen";
        run.graph.step_physics(2);

        const Image picture = display.draw(run.graph.extension<Viewport>().collect_draw_list());
        ASSERT_EQ(picture.width(), WIDTH);
        EXPECT_TRUE(picture.save_png_file((out / (std::string(id) + "_start.png")).string()));

        // The backdrop fills the upper half with the level's art, not one colour.
        std::set<uint32_t> colours;
        for (int y = 0; y < HEIGHT / 2; y += 3) {
            for (int x = 0; x < WIDTH; x += 3) {
                const Color c = picture.get_pixel(x, y);
                colours.insert(static_cast<uint32_t>(c.r * 255) << 16 |
                               static_cast<uint32_t>(c.g * 255) << 8 |
                               static_cast<uint32_t>(c.b * 255));
            }
        }
        EXPECT_GE(colours.size(), 16u);

        // The main ground (its surface at y 224) is the tile layers' drawing.
        const Rect2 view = run.level->camera_frame()->rect();
        const int ground_y = static_cast<int>(224.0f - view.position.y);
        for (const char* layer : {"GroundTips", "Tiles", "GroundDetails"}) {
            set_visible(*run.level, layer, false);
        }
        const Image no_ground = display.draw(run.graph.extension<Viewport>().collect_draw_list());
        for (const char* layer : {"GroundTips", "Tiles", "GroundDetails"}) {
            set_visible(*run.level, layer, true);
        }
        EXPECT_GE(pixels_changed(picture, no_ground, ground_y, ground_y + 32), WIDTH * 16);

        // And the enemies on screen are drawn.
        for (Enemy* enemy : enemies) enemy->set_visible(false);
        const Image no_enemies = display.draw(run.graph.extension<Viewport>().collect_draw_list());
        EXPECT_GE(pixels_changed(picture, no_enemies, 0, HEIGHT), 100);
    }
}

}  // namespace
}  // namespace tarvik
