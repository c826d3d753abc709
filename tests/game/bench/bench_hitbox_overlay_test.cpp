// BenchHitboxOverlay over hand-made areas, read through the frame's draw list: which areas it
// draws and in what colour, that it keeps up with areas entering, leaving and freed, and that
// freed entries are pruned only when the list reaches its threshold.
#include "game/bench/bench_hitbox_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"

namespace tarvik {
namespace {

using Team = Damage::Team;

struct Rig {
    Node* level = nullptr;
    SceneGraph graph;
    Rig() { level = graph.root()->add_new_child<Node>("Level"); }

    OverlapArea* add_area(bool hitbox, Team team, bool on, Vector2 at = {100.0f, 100.0f}) {
        OverlapArea* area = nullptr;
        if (hitbox) {
            auto* h = level->add_new_child<HitboxComponent>();
            h->team = team;
            h->active = on;
            area = h;
        } else {
            auto* h = level->add_new_child<HurtboxComponent>();
            h->team = team;
            h->set_enabled(on);
            area = h;
        }
        area->set_position(at);
        area->add_new_child<Collider>(ShapeDef::rectangle({10.0f, 10.0f}));
        return area;
    }
    BenchHitboxOverlay* add_overlay() { return level->add_new_child<BenchHitboxOverlay>(); }

    /// The distinct colours of the frame's vertices.
    std::vector<Color> drawn_colors() {
        std::vector<Color> colors;
        for (const DrawVertex& v : graph.extension<Viewport>().collect_draw_list().vertices) {
            if (std::find(colors.begin(), colors.end(), v.color) == colors.end()) {
                colors.push_back(v.color);
            }
        }
        return colors;
    }
    bool draws(Color c) {
        const std::vector<Color> colors = drawn_colors();
        return std::find(colors.begin(), colors.end(), c) != colors.end();
    }
};

TEST(BenchHitboxOverlay, DrawsActiveHitboxesAndEnabledHurtboxesInTheirSidesColour) {
    struct Case {
        const char* name;
        bool hitbox;
        Team team;
        bool on;  ///< active hitbox / enabled hurtbox
        Color fill;
    };
    const Case cases[] = {
        {"player hitbox", true, Team::PLAYER, true, {1.0f, 0.75f, 0.1f, 0.45f}},
        {"enemy hitbox", true, Team::ENEMY, true, {1.0f, 0.15f, 0.1f, 0.45f}},
        {"neutral hitbox", true, Team::NEUTRAL, true, {0.85f, 0.85f, 0.85f, 0.35f}},
        {"inactive hitbox", true, Team::ENEMY, false, {}},
        {"player hurtbox", false, Team::PLAYER, true, {0.2f, 1.0f, 0.3f, 0.35f}},
        {"enemy hurtbox", false, Team::ENEMY, true, {0.2f, 0.75f, 1.0f, 0.35f}},
        {"neutral hurtbox", false, Team::NEUTRAL, true, {0.85f, 0.85f, 0.85f, 0.35f}},
        {"disabled hurtbox", false, Team::PLAYER, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        OverlapArea* area = rig.add_area(c.hitbox, c.team, c.on);
        BenchHitboxOverlay* overlay = rig.add_overlay();
        const std::vector<Color> colors = rig.drawn_colors();
        if (!c.on) {
            EXPECT_EQ(overlay->color_for(*area).a, 0.0f);
            EXPECT_TRUE(colors.empty());
            continue;
        }
        EXPECT_EQ(overlay->color_for(*area), c.fill);
        // The light fill and its stronger rim, nothing else.
        const Color rim(c.fill.r, c.fill.g, c.fill.b, c.fill.a * 2.0f);
        EXPECT_EQ(colors, (std::vector<Color>{c.fill, rim}));
    }
}

TEST(BenchHitboxOverlay, FollowsAreasThatEnterLeaveHideOrAreFreed) {
    Rig rig;
    const Color enemy_hurt{0.2f, 0.75f, 1.0f, 0.35f};
    const Color player_hit{1.0f, 0.75f, 0.1f, 0.45f};
    OverlapArea* before = rig.add_area(false, Team::ENEMY, true);
    BenchHitboxOverlay* overlay = rig.add_overlay();
    EXPECT_TRUE(rig.draws(enemy_hurt)) << "an area already in the scene at start";
    OverlapArea* after = rig.add_area(true, Team::PLAYER, true);
    EXPECT_TRUE(rig.draws(player_hit)) << "an area that entered later";
    EXPECT_EQ(overlay->tracked_count(), 2u);

    // Switched off at run time: drawn again as soon as it is back on.
    static_cast<HitboxComponent*>(after)->active = false;
    EXPECT_FALSE(rig.draws(player_hit));
    static_cast<HitboxComponent*>(after)->active = true;
    EXPECT_TRUE(rig.draws(player_hit));

    // A hidden area and a disabled shape draw nothing.
    before->hide();
    EXPECT_FALSE(rig.draws(enemy_hurt));
    before->show();
    static_cast<Collider*>(before->children().front().get())->set_disabled(true);
    EXPECT_FALSE(rig.draws(enemy_hurt));
    static_cast<Collider*>(before->children().front().get())->set_disabled(false);

    // Out of the scene it is dropped; back in (a pooled shot) it is taken again, once.
    std::unique_ptr<Node> pooled = rig.level->remove_child(after);
    EXPECT_FALSE(rig.draws(player_hit));
    EXPECT_EQ(overlay->tracked_count(), 1u);
    rig.level->add_child(std::move(pooled));
    EXPECT_TRUE(rig.draws(player_hit));
    EXPECT_EQ(overlay->tracked_count(), 2u);

    // Hidden, the overlay draws nothing but keeps tracking.
    overlay->hide();
    rig.add_area(true, Team::ENEMY, true);
    EXPECT_TRUE(rig.drawn_colors().empty());
    EXPECT_EQ(overlay->tracked_count(), 3u);

    // Freed: dropped at the next drawing.
    overlay->show();
    rig.level->remove_child(before).reset();
    EXPECT_FALSE(rig.draws(enemy_hurt));
    EXPECT_EQ(overlay->tracked_count(), 2u);
}

TEST(BenchHitboxOverlay, PrunesFreedAreasOnlyWhenTheListIsFull) {
    Rig rig;
    BenchHitboxOverlay* overlay = rig.add_overlay();
    std::vector<OverlapArea*> areas;
    for (size_t i = 0; i < BenchHitboxOverlay::PRUNE_THRESHOLD; ++i) {
        areas.push_back(rig.add_area(false, Team::ENEMY, true));
    }
    for (size_t i = 0; i < 112; ++i) rig.level->remove_child(areas[i]).reset();
    EXPECT_EQ(overlay->tracked_count(), 512u);
    EXPECT_EQ(overlay->prune_threshold(), 512u);

    rig.add_area(false, Team::ENEMY, true);
    EXPECT_EQ(overlay->tracked_count(), 401u);
    EXPECT_EQ(overlay->prune_threshold(), 800u);

    // However few survive, the threshold does not fall under its floor.
    for (size_t i = 112; i < areas.size(); ++i) rig.level->remove_child(areas[i]).reset();
    for (size_t i = 401; i < 800; ++i) {
        rig.level->remove_child(rig.add_area(false, Team::ENEMY, true)).reset();
    }
    EXPECT_EQ(overlay->tracked_count(), 800u);
    rig.add_area(false, Team::ENEMY, true);
    EXPECT_EQ(overlay->tracked_count(), 2u);
    EXPECT_EQ(overlay->prune_threshold(), 512u);
}

}  // namespace
}  // namespace tarvik
