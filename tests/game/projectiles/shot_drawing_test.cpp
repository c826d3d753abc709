// Shots drawn without art: the beam draws nothing until it is measured, then spans its length
// and fades with its age; the flame puff shows its hot core only early in its life.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/canvas.h"
#include "game/projectiles/flame_projectile.h"
#include "game/projectiles/laser_beam.h"
#include "shot_rig.h"

namespace tarvik {
namespace {

using testing::ShotRig;

DrawList draw(Drawable& node) {
    DrawList list;
    Canvas canvas(list, Transform2D(), Color(), 0, 0, 0, FlashMaterial{});
    node._draw(canvas);
    return list;
}

float far_x(const DrawList& list) {
    float x = 0.0f;
    for (const DrawVertex& v : list.vertices) x = std::max(x, v.position.x);
    return x;
}

TEST(ShotDrawing, ABeamSpansItsLengthOnceMeasuredAndFadesWithAge) {
    ShotRig rig;
    rig.wall({210, 135}, {20, 80});
    auto* beam = rig.take<LaserBeam>("LaserBeam");
    auto w = std::make_shared<WeaponData>();
    beam->launch({100, 135}, {1, 0}, w.get(), Damage::Team::PLAYER);
    EXPECT_TRUE(draw(*beam).vertices.empty());  // pending
    rig.graph.step_physics(2);                  // attached, measured
    struct Mark {
        int more_steps;
        float fade;
    };
    for (const Mark& m : {Mark{0, 1.0f}, Mark{3, 1.0f - 0.05f / 0.09f}}) {
        rig.graph.step_physics(m.more_steps);
        SCOPED_TRACE(m.fade);
        const DrawList list = draw(*beam);
        ASSERT_FALSE(list.vertices.empty());
        // The far-end disc of radius thickness x fade sits on the end of the 100 px beam.
        EXPECT_NEAR(far_x(list), 100.0f + 4.0f * m.fade, 0.05f);
        EXPECT_NEAR(list.vertices.front().color.a, 0.85f * m.fade, 1e-3f);
    }
}

TEST(ShotDrawing, AFlameShowsItsHotCoreOnlyEarlyInItsLife) {
    struct Case {
        int steps;  ///< after attaching
        bool core;
    };
    for (const Case& c : {Case{0, true}, Case{9, true}, Case{11, false}}) {
        SCOPED_TRACE(c.steps);
        ShotRig rig;
        auto* flame = rig.take<FlameProjectile>("FlameProjectile");
        auto w = std::make_shared<WeaponData>();
        flame->launch({100, 100}, {1, 0}, w.get(), Damage::Team::PLAYER);
        rig.graph.step_physics(1 + c.steps);
        const DrawList list = draw(*flame);
        ASSERT_FALSE(list.vertices.empty());
        const bool core = std::any_of(list.vertices.begin(), list.vertices.end(),
                                      [](const DrawVertex& v) { return v.color.b == 0.85f; });
        EXPECT_EQ(core, c.core);
    }
}

}  // namespace
}  // namespace tarvik
