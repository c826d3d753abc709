// The bench drawn through the real renderer (SDL's offscreen driver): with its panel open on each
// tab, in English and in French, every button shows its whole text inside the screen over a
// dimmed bench; and with the hitbox overlay on over a boss and a mini tank, their areas are
// washed in their sides' colours. The pictures go to $TARVIK_SCREENSHOT_DIR (default: the
// temporary folder's "tarvik_bench_screens") for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../support/screenshot_stage.h"
#include "bench_rig.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "game/bench/bench_hitbox_overlay.h"
#include "game/bosses/arena_boss.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/vehicles/mini_tank.h"

namespace tarvik {
namespace {

using testing::BenchPanelRig;

Image shoot(OffscreenDisplay& display, BenchPanelRig& rig, const std::string& name) {
    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    EXPECT_EQ(picture.width(), 480);
    EXPECT_TRUE(testing::save_screenshot(picture, name, "tarvik_bench_screens"));
    return picture;
}

/// Whether the button is wide enough for its whole text (clipped buttons cut it short).
bool shows_whole_text(Button& button) {
    button.set_clip_text(false);
    const float needed = button._minimum_size().x;
    button.set_clip_text(true);
    return needed <= button.size().x + 0.5f;
}

bool inside(const Rect2& outer, const Rect2& inner) {
    return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
           inner.position.x + inner.size.x <= outer.position.x + outer.size.x &&
           inner.position.y + inner.size.y <= outer.position.y + outer.size.y;
}

TEST(BenchScreenshot, ThePanelShowsEveryTabWholeInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const char* locale : {"en", "fr"}) {
        SCOPED_TRACE(locale);
        BenchPanelRig rig(locale);
        ASSERT_NE(rig.panel, nullptr);
        rig.graph.step_physics(30);
        const Image closed = shoot(display, rig, std::string("bench_closed_") + locale);
        rig.key(Key::TAB);
        ASSERT_TRUE(rig.panel->is_open());
        const Rect2 screen{{0.0f, 0.0f}, {480.0f, 270.0f}};
        for (int tab = 0; tab < BenchPanel::TAB_COUNT; ++tab) {
            SCOPED_TRACE(tab);
            rig.tap(rig.panel->tab_button(tab));
            const Image open =
                shoot(display, rig, "bench_panel_" + std::to_string(tab) + "_" + locale);
            ScrollContainer* page = rig.panel->page(tab);
            ASSERT_TRUE(page->is_visible_in_tree());
            // Each page fits without scrolling, so everything on it is seen at once.
            EXPECT_FLOAT_EQ(page->max_scroll(), 0.0f);
            std::vector<Button*> buttons = rig.panel->page_buttons(tab);
            for (int i = 0; i < BenchPanel::TAB_COUNT; ++i) {
                buttons.push_back(rig.panel->tab_button(i));
            }
            for (Button* button : buttons) {
                SCOPED_TRACE(button->displayed_text());
                EXPECT_TRUE(shows_whole_text(*button));
                EXPECT_TRUE(inside(screen, button->screen_rect()));
                EXPECT_GE(button->size().y, rig.panel->button_height);
            }
            // The bench shows dimmed through the panel's corners.
            for (auto [x, y] : {std::pair{3, 265}, std::pair{476, 265}}) {
                const uint32_t before = closed.get_pixel_rgba32(x, y);
                const uint32_t after = open.get_pixel_rgba32(x, y);
                EXPECT_LT(after >> 24, before >> 24) << x << "," << y;
                EXPECT_GT(after >> 24, 0u) << x << "," << y;
            }
        }
        auto* hint = rig.panel->panel()->find_child("Hint", true);
        auto* label = dynamic_cast<Label*>(hint);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(inside(screen, label->screen_rect()));
        rig.key(Key::TAB);
    }
    TranslationServer::instance().set_locale("en");
}

/// A drawn rectangle of the overlay: where it lies on screen and what it is washed in.
struct Wash {
    const OverlapArea* area;
    Rect2 rect;
    Color color;
};

void gather_washes(Node* node, const BenchHitboxOverlay& overlay, Vector2 view,
                   std::vector<Wash>& found) {
    for (const auto& child : node->children()) {
        const auto* area = dynamic_cast<const OverlapArea*>(child.get());
        const bool tracked = dynamic_cast<const HitboxComponent*>(area) != nullptr ||
                             dynamic_cast<const HurtboxComponent*>(area) != nullptr;
        if (tracked && area->is_visible_in_tree() && overlay.color_for(*area).a > 0.0f) {
            for (const auto& part : area->children()) {
                const auto* shape = dynamic_cast<const Collider*>(part.get());
                if (shape == nullptr || shape->disabled()) continue;
                // Only rectangles are checked; any other shape stands for a wide box, so no
                // pixel it may cover counts as another area's own.
                const bool box = shape->shape_kind() == ShapeKind::RECTANGLE;
                const Vector2 half = box ? shape->size() * 0.5f : Vector2{40.0f, 40.0f};
                found.push_back({area,
                                 {shape->global_position() - half - view, half * 2.0f},
                                 box ? overlay.color_for(*area) : Color(0, 0, 0, 0)});
            }
        }
        gather_washes(child.get(), overlay, view, found);
    }
}

int blend(uint32_t back, int shift, float c, float a) {
    const float b = static_cast<float>((back >> shift) & 0xFF);
    return static_cast<int>(std::lround(b * (1.0f - a) + c * 255.0f * a));
}

/// Of the pixels that only `wash` covers, how many show it over the bare picture, and how many
/// there are.
std::pair<int, int> washed_pixels(const Wash& wash, const std::vector<Wash>& all, const Image& bare,
                                  const Image& shown) {
    int matching = 0;
    int alone = 0;
    const Rect2& r = wash.rect;
    for (int y = static_cast<int>(r.position.y) + 2; y < r.position.y + r.size.y - 2; ++y) {
        for (int x = static_cast<int>(r.position.x) + 2; x < r.position.x + r.size.x - 2; ++x) {
            if (x < 0 || y < 0 || x >= shown.width() || y >= shown.height()) continue;
            const Vector2 at{x + 0.5f, y + 0.5f};
            const bool shared = std::any_of(all.begin(), all.end(), [&](const Wash& other) {
                return &other != &wash && other.rect.has_point(at);
            });
            if (shared) continue;
            ++alone;
            const uint32_t b = bare.get_pixel_rgba32(x, y);
            const Color c = wash.color;
            matching += pixel_near(shown, x, y, blend(b, 24, c.r, c.a), blend(b, 16, c.g, c.a),
                                   blend(b, 8, c.b, c.a), 3);
        }
    }
    return {matching, alone};
}

TEST(BenchScreenshot, TheHitboxOverlayWashesABossAndATankInTheirSidesColours) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    BenchPanelRig rig;
    Node* boss = rig.bench->spawn_boss("level1_boss");
    MiniTank* tank = rig.bench->spawn_tank(Bench::SIDE_LEFT);
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(tank, nullptr);
    rig.graph.step_physics(2);
    rig.bench->board_tank();
    // The crawler walks in and wakes; then it stands still for the pictures.
    rig.graph.step_physics(260);
    rig.key(Key::F);
    EXPECT_TRUE(rig.key(Key::H));
    auto* overlay = rig.bench->get_node_as<BenchHitboxOverlay>("HitboxOverlay");
    ASSERT_TRUE(overlay->is_visible());
    rig.graph.step_physics(2);
    shoot(display, rig, "bench_hitboxes");
    // Measured without the HUD, whose tank bar crosses the tank.
    auto* hud = dynamic_cast<ScreenLayer*>(rig.bench->find_child("Hud", false));
    ASSERT_NE(hud, nullptr);
    hud->visible = false;
    const Image shown = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    overlay->hide();
    const Image bare = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    overlay->show();

    const Vector2 view = rig.bench->get_node_as<Camera>("ForwardCamera")->view_rect().position;
    std::vector<Wash> washes;
    gather_washes(rig.graph.root(), *overlay, view, washes);
    struct Expected {
        const char* name;
        Node* owner;
        Color color;
    };
    const Expected cases[] = {
        {"boss hurtbox", boss, overlay->enemy_hurtbox_color},
        {"boss contact hitbox", boss, overlay->enemy_hitbox_color},
        {"tank hurtbox", tank, overlay->player_hurtbox_color},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        int matching = 0;
        int alone = 0;
        for (const Wash& wash : washes) {
            if (!e.owner->is_ancestor_of(wash.area) || !(wash.color == e.color)) continue;
            const auto [m, a] = washed_pixels(wash, washes, bare, shown);
            matching += m;
            alone += a;
        }
        EXPECT_GT(alone, 50);
        EXPECT_EQ(matching, alone);
    }
    // Away from every area the picture is untouched.
    for (auto [x, y] : {std::pair{240, 60}, std::pair{200, 150}, std::pair{240, 250}}) {
        EXPECT_EQ(bare.get_pixel_rgba32(x, y), shown.get_pixel_rgba32(x, y)) << x << "," << y;
    }
}

}  // namespace
}  // namespace tarvik
