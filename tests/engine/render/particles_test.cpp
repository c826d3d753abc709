/*
 * Exercises the particle emitter by stepping it in fixed frames and inspecting the particles, the
 * live count, the finished signal and the quads it draws. configure_sparks gives many of the tests
 * one shared setup of 12 particles living 0.5 s, so their frame counts and expected totals hang on
 * those two numbers. Tests that need a transform or node processing put the emitter in a
 * SceneGraph and call step_frame; the others call advance on a bare emitter.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

constexpr double FRAME = 1.0 / 60.0;

/// A spark burst: a fan upward, falling back under gravity.
void configure_sparks(Particles& p) {
    p.set_amount(12);
    p.set_lifetime(0.5f);
    // Y grows downwards, so -1 points up and the positive gravity below pulls the sparks back.
    p.direction = {0.0f, -1.0f};
    p.spread_degrees = 60.0f;
    p.initial_velocity_min = 40.0f;
    p.initial_velocity_max = 120.0f;
    p.gravity = {0.0f, 300.0f};
    p.damping = 20.0f;
    p.scale_min = 0.5f;
    p.scale_max = 2.0f;
}

std::vector<Particles::Particle> run(int64_t seed, int frames) {
    Particles p;
    configure_sparks(p);
    p.set_seed(seed);
    for (int i = 0; i < frames; ++i) p.advance(FRAME);
    // The particles are copied out because the emitter is destroyed when this returns.
    return {p.particles().begin(), p.particles().end()};
}

// Compares field by field without a tolerance, dead slots included, because two runs from one seed
// have to match exactly.
bool same(const std::vector<Particles::Particle>& a, const std::vector<Particles::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].alive != b[i].alive || a[i].position != b[i].position ||
            a[i].velocity != b[i].velocity || a[i].age != b[i].age || a[i].scale != b[i].scale) {
            return false;
        }
    }
    return true;
}

TEST(Particles, SameSeedSameParticlesOtherSeedOthers) {
    // Forty frames last 0.67 s, longer than the 0.5 s cycle, so re-emitted particles are compared
    // too.
    const auto first = run(7, 40);
    EXPECT_TRUE(same(first, run(7, 40)));
    EXPECT_FALSE(same(first, run(8, 40)));
}

TEST(Particles, SparksLeaveWithinTheSpreadAtTheirSpeeds) {
    Particles p;
    configure_sparks(p);
    p.set_explosiveness(1.0f);
    p.advance(1e-4);  // just born: velocities are still the ones drawn
    ASSERT_EQ(p.active_count(), 12);
    float lowest_scale = 10.0f, highest_scale = 0.0f;
    for (const auto& particle : p.particles()) {
        const float off_axis =
            std::fabs(math::angle_difference(particle.velocity.angle(), -math::PI / 2.0f));
        // The spread is counted to each side of the direction. In 1e-4 s gravity adds 0.03 to the
        // speed, which turns a 40 px/s particle by at most about 0.00075 rad, inside the
        // tolerance.
        EXPECT_LE(off_axis, math::deg_to_rad(60.0f) + 1e-3f);
        EXPECT_GE(particle.velocity.length(), 40.0f - 0.1f);
        EXPECT_LE(particle.velocity.length(), 120.0f + 0.1f);
        lowest_scale = std::min(lowest_scale, particle.scale);
        highest_scale = std::max(highest_scale, particle.scale);
    }
    EXPECT_GE(lowest_scale, 0.5f);
    EXPECT_LE(highest_scale, 2.0f);
    EXPECT_LT(lowest_scale, highest_scale);  // picked per particle
}

TEST(Particles, ExplosivenessDecidesWhenACycleEmits) {
    struct Case {
        float explosiveness;
        int frames;
        int active;
    };
    // 12 particles over a 0.5 s cycle: one every 1/24 s when evenly spread, every 1/48 s
    // when half explosive.
    const Case cases[] = {
        {1.0f, 1, 12}, {0.0f, 1, 1}, {0.0f, 14, 6},  {0.0f, 29, 12},
        {0.5f, 1, 1},  {0.5f, 6, 5}, {0.5f, 15, 12},
    };
    // With explosiveness 0, 14 frames are 0.233 s, or 5.6 intervals of 1/24 s; with the particle
    // born at time 0 that makes 6. At 0.5, 15 frames are 0.25 s, by which time all 12 are out.
    for (const Case& c : cases) {
        Particles p;
        configure_sparks(p);
        p.set_explosiveness(c.explosiveness);
        for (int i = 0; i < c.frames; ++i) p.advance(FRAME);
        EXPECT_EQ(p.active_count(), c.active) << c.explosiveness << " " << c.frames;
    }
}

TEST(Particles, LoopingEmitterKeepsItsAmountAlive) {
    Particles p;
    configure_sparks(p);
    for (int i = 0; i < 600; ++i) {
        p.advance(FRAME);
        // By now more than 0.5 s has passed, so the first cycle is complete and each death has to
        // be matched by a birth in the same frame.
        if (i > 30) {
            ASSERT_EQ(p.active_count(), 12) << i;
        }
    }
}

TEST(Particles, AmountChangesWhileRunning) {
    Particles p;
    configure_sparks(p);
    p.set_explosiveness(1.0f);
    p.advance(FRAME);
    ASSERT_EQ(p.active_count(), 12);
    p.set_amount(4);
    EXPECT_EQ(p.amount(), 4);
    EXPECT_EQ(p.active_count(), 4);  // the slots kept go on
    for (int i = 0; i < 120; ++i) {
        p.advance(FRAME);
        ASSERT_LE(p.active_count(), 4);
    }
    p.set_amount(30);
    // restart begins a new cycle, and at explosiveness 1 the next frame emits all 30 at once.
    p.restart();
    p.advance(FRAME);
    EXPECT_EQ(p.active_count(), 30);
    // Bounds: at least one, at most MAX_AMOUNT.
    p.set_amount(0);
    EXPECT_EQ(p.amount(), 1);
    p.set_amount(Particles::MAX_AMOUNT + 5);
    EXPECT_EQ(p.amount(), Particles::MAX_AMOUNT);
}

TEST(Particles, OneShotEmitsOneCycleThenFinishesOnce) {
    SceneGraph graph;
    auto* p = graph.root()->add_new_child<Particles>();
    configure_sparks(*p);
    p->one_shot = true;
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    int most = 0;
    for (int i = 0; i < 120; ++i) {
        graph.step_frame(FRAME);
        most = std::max(most, p->active_count());
    }
    // Two seconds cover the 0.5 s of emission and the 0.5 s the last particle lives, so the
    // emitter is already idle here and finished must not have fired again.
    EXPECT_EQ(most, 12);
    EXPECT_FALSE(p->is_emitting());
    EXPECT_EQ(p->active_count(), 0);
    EXPECT_EQ(finished, 1);

    p->restart();  // a pooled effect starts the burst again
    graph.step_frame(FRAME);
    EXPECT_TRUE(p->is_emitting());
    EXPECT_GT(p->active_count(), 0);
    for (int i = 0; i < 120; ++i) graph.step_frame(FRAME);
    EXPECT_EQ(finished, 2);
}

TEST(Particles, TurningEmissionOffLetsParticlesDie) {
    Particles p;
    configure_sparks(p);
    for (int i = 0; i < 60; ++i) p.advance(FRAME);
    p.set_emitting(false);
    int finished = 0;
    // Connected after emission stops, so the one signal counted comes when the last particles die
    // during the next second.
    p.finished.connect([&] { ++finished; });
    for (int i = 0; i < 60; ++i) p.advance(FRAME);
    EXPECT_EQ(p.active_count(), 0);
    EXPECT_EQ(finished, 1);
}

TEST(Particles, WorldParticlesStayBehindLocalOnesFollow) {
    for (bool local : {false, true}) {
        SceneGraph graph;
        auto* p = graph.root()->add_new_child<Particles>();
        p->local_coords = local;
        p->set_explosiveness(1.0f);
        p->set_lifetime(2.0f);
        p->spread_degrees = 0.0f;  // all straight along +x at 10 px/s
        p->initial_velocity_min = p->initial_velocity_max = 10.0f;
        p->set_position({100.0f, 50.0f});
        graph.step_frame(0.5);
        const Vector2 first = p->particles()[0].position;
        EXPECT_TRUE(first.is_equal_approx(local ? Vector2(5.0f, 0.0f) : Vector2(105.0f, 50.0f)))
            << local << " " << first.x << "," << first.y;
        // Moving the emitter after emission separates the two modes: a local particle at (5, 0)
        // goes along with it, a world particle remains at (105, 50).
        p->set_position({0.0f, 0.0f});
        DrawList list;
        Canvas canvas(list, p->global_transform(), Color(), 0, 0, 1, FlashMaterial());
        p->_draw(canvas);
        ASSERT_EQ(list.vertices.size(), static_cast<size_t>(p->active_count()) * 6);
        // A 2x2 quad around the particle; world particles stay where they were emitted.
        const Vector2 expected = local ? Vector2(4.0f, -1.0f) : Vector2(104.0f, 49.0f);
        EXPECT_TRUE(list.vertices[0].position.is_equal_approx(expected, 1e-3f)) << local;
    }
}

TEST(Particles, MirroredEmitterThrowsTheOtherWay) {
    SceneGraph graph;
    auto* parent = graph.root()->add_new_child<Transformable>();
    parent->set_scale({-1.0f, 1.0f});
    auto* p = parent->add_new_child<Particles>();
    p->set_explosiveness(1.0f);
    p->spread_degrees = 0.0f;
    p->initial_velocity_min = p->initial_velocity_max = 10.0f;
    graph.step_frame(FRAME);
    // The parent's x scale of -1 is applied when the particle is emitted, so its stored world
    // velocity already points left.
    EXPECT_LT(p->particles()[0].velocity.x, 0.0f);
}

TEST(Particles, ScaleAndColourFollowTheAge) {
    Particles p;
    p.local_coords = true;
    p.set_amount(1);
    p.set_lifetime(1.0f);
    p.scale_curve_start = 1.0f;
    p.scale_curve_end = 3.0f;
    p.color = Color(1.0f, 0.5f, 1.0f, 1.0f);
    p.color_ramp_start = Color(1.0f, 1.0f, 1.0f, 1.0f);
    p.color_ramp_end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    p.advance(0.5);  // emitted at once, half its life gone
    DrawList list;
    Canvas canvas(list, Transform2D(), Color(), 0, 0, 1, FlashMaterial());
    p._draw(canvas);
    ASSERT_EQ(list.vertices.size(), 6u);
    EXPECT_TRUE(list.vertices[0].position.is_equal_approx({-2.0f, -2.0f}));  // 2 px * 2 / 2
    EXPECT_TRUE(list.vertices[2].position.is_equal_approx({2.0f, 2.0f}));
    // Green is the base 0.5 times the ramp's 1, and alpha is the base 1 times the ramp's halfway
    // 0.5.
    EXPECT_FLOAT_EQ(list.vertices[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
}

}  // namespace
}  // namespace tarvik
