// ArmorShield: the outline is a closed ring of whole-pixel points on the ellipse, filled
// faintly in the shield's colour, with a white glint a fifth of a turn long that runs round
// only while the shield is shown; bad segment counts from a scene stay bounded.
#include "game/player/armor_shield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

TEST(ArmorShield, OutlineIsAClosedRingOfWholePixelsOnTheEllipse) {
    struct Case {
        int segments;
        size_t points;
    };
    const Case cases[] = {{28, 29}, {4, 5}, {0, 4}, {-5, 4}, {100000, 257}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        ArmorShield shield;
        shield.segments = c.segments;
        const std::vector<Vector2> ring = shield.outline_points();
        ASSERT_EQ(ring.size(), c.points);
        EXPECT_EQ(ring.front(), ring.back());
        EXPECT_EQ(ring.front(), Vector2(15.0f, 0.0f));
        for (const Vector2& point : ring) {
            EXPECT_EQ(point.x, std::round(point.x));
            EXPECT_EQ(point.y, std::round(point.y));
            const float on_ellipse =
                (point.x / 15.0f) * (point.x / 15.0f) + (point.y / 25.0f) * (point.y / 25.0f);
            EXPECT_NEAR(on_ellipse, 1.0f, 0.15f);
        }
    }
    ArmorShield shield;
    const std::vector<Vector2> ring = shield.outline_points();
    EXPECT_EQ(ring[7], Vector2(0.0f, 25.0f));  // a quarter turn round: straight down
    EXPECT_EQ(ring[14], Vector2(-15.0f, 0.0f));
}

TEST(ArmorShield, TheGlintRunsRoundOnlyWhileShown) {
    SceneGraph graph;
    auto* shield = graph.root()->add_new_child<ArmorShield>();
    graph.step_physics(30);  // 0.5 s at 0.6 turns per second
    EXPECT_NEAR(shield->glint_phase(), 0.3, 1e-6);
    graph.step_physics(90);  // past a whole turn: the phase wraps
    EXPECT_GE(shield->glint_phase(), 0.0);
    EXPECT_LT(shield->glint_phase(), 1.0);
    EXPECT_NEAR(shield->glint_phase(), 0.2, 1e-6);
    shield->hide();
    const double held = shield->glint_phase();
    graph.step_physics(10);
    EXPECT_EQ(shield->glint_phase(), held);

    const std::vector<Vector2> glint = shield->glint_points();
    ASSERT_EQ(glint.size(), 7u);
    const double start = 2.0 * M_PI * held;
    EXPECT_EQ(glint.front(), Vector2(static_cast<float>(std::round(15.0 * std::cos(start))),
                                     static_cast<float>(std::round(25.0 * std::sin(start)))));
    const double end = 2.0 * M_PI * (held + 0.2);
    EXPECT_EQ(glint.back(), Vector2(static_cast<float>(std::round(15.0 * std::cos(end))),
                                    static_cast<float>(std::round(25.0 * std::sin(end)))));
}

TEST(ArmorShield, DrawsAFaintFillAnOutlineAndAWhiteGlint) {
    ArmorShield shield;
    DrawList list;
    Canvas canvas(list, Transform2D(), Color(1, 1, 1, 1), 0, 0, 0, FlashMaterial());
    shield._draw(canvas);
    ASSERT_FALSE(list.vertices.empty());
    int fill = 0;
    int outline = 0;
    int glint = 0;
    for (const DrawVertex& v : list.vertices) {
        EXPECT_LE(std::fabs(v.position.x), 16.0f);
        EXPECT_LE(std::fabs(v.position.y), 26.0f);
        if (v.color == Color(0.55f, 0.85f, 1.0f, 0.12f)) ++fill;
        if (v.color == Color(0.55f, 0.85f, 1.0f, 1.0f)) ++outline;
        if (v.color == Color(1.0f, 1.0f, 1.0f, 1.0f)) ++glint;
    }
    EXPECT_GT(fill, 0);
    EXPECT_GT(outline, 0);
    EXPECT_GT(glint, 0);
}

}  // namespace
}  // namespace tarvik
