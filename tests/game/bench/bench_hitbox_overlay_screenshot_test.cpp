// The hitbox overlay drawn through the real renderer (SDL's offscreen driver) over a soldier and
// an enemy soldier, with a few loose areas of the other shapes: each hurtbox shows as a light
// wash of its side's colour exactly over its rectangle, the round and long shapes where they
// stand, and the picture is untouched with the overlay hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "../../engine/render/gl/offscreen_display.h"
#include "../enemies/enemy_rig.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/color_rect.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "game/bench/bench_hitbox_overlay.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/player_input.h"
#include "game/player/player.h"

namespace tarvik {
namespace {

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;
constexpr Color BACK{0.62f, 0.7f, 0.62f, 1.0f};
constexpr int BACK_R = 158, BACK_G = 179, BACK_B = 158;

/// The backdrop seen through a fill of `c`, in 0..255.
int blend(int back, float c, float a) {
    return static_cast<int>(std::lround(back * (1.0f - a) + c * 255.0f * a));
}

HitboxComponent* loose_hitbox(Node* level, Damage::Team team, Vector2 at, const ShapeDef& shape) {
    auto* hitbox = level->add_new_child<HitboxComponent>();
    hitbox->team = team;
    hitbox->set_position(at);
    hitbox->add_new_child<Collider>(shape);
    return hitbox;
}

TEST(BenchHitboxOverlayScreenshot, WashesEachAreaInItsSidesColourOverTheActors) {
    OffscreenDisplay display;
    if (!display.open(WIDTH, HEIGHT)) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    testing::EnemyRig rig;
    rig.graph.extension<Viewport>().set_view_size({WIDTH, HEIGHT});
    auto* back = rig.level->add_new_child<ScreenLayer>();
    back->layer = -10;
    auto* sky = back->add_new_child<ColorRect>();
    sky->fill_view = true;
    sky->color = BACK;
    auto* camera = rig.level->add_new_child<Camera>();
    camera->set_position({0.0f, -60.0f});
    camera->make_current();

    std::unique_ptr<Node> made = rig.instance("scenes/player/player");
    auto* soldier = dynamic_cast<Player*>(made.get());
    ASSERT_NE(soldier, nullptr);
    soldier->slot = 0;
    soldier->input = PlayerInput::from_frame();
    soldier->set_position({-60.0f, 0.0f});
    rig.level->add_child(std::move(made));
    Enemy* enemy = rig.spawn("scenes/enemies/soldier/soldier", {60.0f, 0.0f}, -1);
    ASSERT_NE(enemy, nullptr);
    enemy->get_node("StateMachine")->set_process_mode(ProcessMode::DISABLED);
    enemy->get_node("SpriteAnimator")->set_process_mode(ProcessMode::DISABLED);
    rig.graph.step_physics(2);

    // Loose areas of the round and long shapes; the capsule leans, as a swung blade would.
    loose_hitbox(rig.level, Damage::Team::PLAYER, {-150.0f, -120.0f}, ShapeDef::circle(12.0f));
    loose_hitbox(rig.level, Damage::Team::ENEMY, {0.0f, -120.0f}, ShapeDef::capsule(8.0f, 48.0f))
        ->set_rotation_degrees(45.0f);
    loose_hitbox(rig.level, Damage::Team::NEUTRAL, {150.0f, -120.0f},
                 ShapeDef::segment({-20.0f, 0.0f}, {20.0f, 0.0f}));

    auto* overlay = rig.level->add_new_child<BenchHitboxOverlay>();
    overlay->hide();
    const Image bare = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    overlay->show();
    const Image shown = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(shown.width(), WIDTH);
    if (const char* keep = std::getenv("TARVIK_KEEP_SCREENSHOTS")) {
        bare.save_png_file(std::string(keep) + "/hitbox_overlay_off.png");
        shown.save_png_file(std::string(keep) + "/hitbox_overlay_on.png");
    }
    const Vector2 view = camera->view_rect().position;
    auto px = [&](Vector2 world) {
        return std::pair<int, int>(static_cast<int>(std::floor(world.x - view.x)),
                                   static_cast<int>(std::floor(world.y - view.y)));
    };

    struct Area {
        const char* name;
        const Collider* shape;
        Color fill;
    };
    const Area hurtboxes[] = {
        {"soldier", soldier->get_node_as<Collider>("Hurtbox/StandingShape"),
         overlay->player_hurtbox_color},
        {"enemy", enemy->get_node_as<Collider>("Hurtbox/Shape"), overlay->enemy_hurtbox_color},
    };
    for (const Area& a : hurtboxes) {
        SCOPED_TRACE(a.name);
        ASSERT_NE(a.shape, nullptr);
        const Vector2 half = a.shape->size() * 0.5f;
        const Vector2 centre = a.shape->global_position();
        const auto [x0, y0] = px(centre - half);
        const auto [x1, y1] = px(centre + half);
        // Inside the rim, wherever the actor's sprite leaves the backdrop bare, the wash.
        int washed = 0;
        for (int y = y0 + 2; y < y1 - 2; ++y) {
            for (int x = x0 + 2; x < x1 - 2; ++x) {
                if (!pixel_near(bare, x, y, BACK_R, BACK_G, BACK_B, 1)) continue;
                ASSERT_TRUE(pixel_near(shown, x, y, blend(BACK_R, a.fill.r, a.fill.a),
                                       blend(BACK_G, a.fill.g, a.fill.a),
                                       blend(BACK_B, a.fill.b, a.fill.a), 3))
                    << x << "," << y << ": " << rgba_text(shown, x, y);
                ++washed;
            }
        }
        EXPECT_GT(washed, 10);
        // Nothing spills past the rectangle.
        for (int y = y0 - 3; y <= y1 + 2; ++y) {
            for (int x : {x0 - 3, x1 + 2}) {
                EXPECT_EQ(bare.get_pixel_rgba32(x, y), shown.get_pixel_rgba32(x, y))
                    << x << "," << y;
            }
        }
    }

    // The circle's centre and the capsule's centre are washed; the capsule leans: a point up
    // its long axis is covered and the same distance across it is not.
    const auto [cx, cy] = px({-150.0f, -120.0f});
    const Color hit = overlay->player_hitbox_color;
    EXPECT_TRUE(pixel_near(shown, cx, cy, blend(BACK_R, hit.r, hit.a), blend(BACK_G, hit.g, hit.a),
                           blend(BACK_B, hit.b, hit.a), 3))
        << rgba_text(shown, cx, cy);
    const auto [kx, ky] = px({0.0f, -120.0f});
    EXPECT_FALSE(pixel_near(shown, kx, ky, BACK_R, BACK_G, BACK_B, 3));
    const auto [ax, ay] = px(Vector2(0.0f, -120.0f) + Vector2(-14.0f, 14.0f));  // along
    EXPECT_FALSE(pixel_near(shown, ax, ay, BACK_R, BACK_G, BACK_B, 3)) << rgba_text(shown, ax, ay);
    const auto [bx, by] = px(Vector2(0.0f, -120.0f) + Vector2(14.0f, 14.0f));  // across
    EXPECT_TRUE(pixel_near(shown, bx, by, BACK_R, BACK_G, BACK_B, 1)) << rgba_text(shown, bx, by);
    // The segment is a thin line of its length and nothing more.
    const auto [sx, sy] = px({150.0f, -120.0f});
    const PixelBox line =
        silhouette_box(shown, sx - 30, sy - 8, sx + 30, sy + 8, BACK_R, BACK_G, BACK_B, 3);
    ASSERT_FALSE(line.empty());
    EXPECT_GE(line.width(), 39);
    EXPECT_LE(line.width(), 42);
    EXPECT_LE(line.height(), 2);
}

}  // namespace
}  // namespace tarvik
