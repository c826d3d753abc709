/*
 * Pins the numeric conventions of the math helpers: rounding, clamping, angle wrapping, vector
 * steps and color packing. Scalar results go through one labelled table with a small tolerance,
 * wrap_angle is also swept over several turns, and vectors and colors are checked directly.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvik {
namespace {

using namespace tarvik::math;

// Halves round away from zero, NaN rounds to 0 and huge values saturate. The angle helpers take
// the short way round: from 350 to 10 degrees is +20, not -340. lerp_angle does not wrap its
// result, so halfway between those two is 360 degrees rather than 0.
TEST(Math, ScalarHelpersFollowTheGameRules) {
    struct Case {
        const char* label;
        double actual;
        double expected;
    };
    const Case cases[] = {
        {"round 2.5 away from zero", round_half_away(2.5), 3.0},
        {"round -2.5 away from zero", round_half_away(-2.5), -3.0},
        {"round 0.5", round_half_away(0.5), 1.0},
        {"round 2.4999", round_half_away(2.4999), 2.0},
        {"round_to_int -0.5", static_cast<double>(round_to_int(-0.5)), -1.0},
        {"round_to_int NaN",
         static_cast<double>(round_to_int(std::numeric_limits<double>::quiet_NaN())), 0.0},
        {"round_to_int huge saturates", static_cast<double>(round_to_int(1e300)),
         9223372036854775807.0},
        {"clamp inside", clamp(5, 0, 10), 5},
        {"clamp below", clamp(-5, 0, 10), 0},
        {"clamp inverted bounds: lower wins", clamp(5, 10, 0), 10},
        {"clamp inverted bounds, value low", clamp(-5, 10, 0), 10},
        {"move_toward steps", move_toward(0.0f, 10.0f, 3.0f), 3.0},
        {"move_toward stops at target", move_toward(9.0f, 10.0f, 3.0f), 10.0},
        {"move_toward downward", move_toward(0.0f, -10.0f, 4.0f), -4.0},
        {"move_toward zero delta stays", move_toward(2.0f, 5.0f, 0.0f), 2.0},
        {"snapped half away", snapped(5.0f, 10.0f), 10.0},
        {"snapped zero step", snapped(7.3f, 0.0f), 7.3f},
        {"fposmod negative", fposmod(-1.0f, 3.0f), 2.0},
        {"posmod negative", static_cast<double>(posmod(-7, 3)), 2.0},
        {"sign", sign(-0.5f), -1.0},
        {"deg_to_rad", deg_to_rad(180.0f), PI},
        {"rad_to_deg", rad_to_deg(PI / 2.0f), 90.0},
        {"wrap_angle past PI", wrap_angle(PI + 0.5f), -PI + 0.5f},
        {"wrap_angle below -PI", wrap_angle(-PI - 0.5f), PI - 0.5f},
        {"wrap_angle PI is -PI", wrap_angle(PI), -PI},
        {"wrap_angle tiny negative stays in range", wrap_angle(-PI - 1e-8f), -PI},
        {"angle_difference takes the short way",
         angle_difference(deg_to_rad(350.0f), deg_to_rad(10.0f)), deg_to_rad(20.0f)},
        {"angle_difference backwards", angle_difference(deg_to_rad(10.0f), deg_to_rad(350.0f)),
         deg_to_rad(-20.0f)},
        {"lerp_angle across zero", lerp_angle(deg_to_rad(350.0f), deg_to_rad(10.0f), 0.5f),
         deg_to_rad(360.0f)},
        {"rotate_toward limited", rotate_toward(0.0f, 1.0f, 0.25f), 0.25},
        {"rotate_toward arrives", rotate_toward(0.0f, 0.1f, 0.25f), 0.1f},
        {"rotate_toward short way",
         rotate_toward(deg_to_rad(350.0f), deg_to_rad(10.0f), deg_to_rad(5.0f)),
         deg_to_rad(355.0f)},
    };
    // The tolerance absorbs float rounding in the angle conversions. For the saturated case both
    // sides become 2^63 as doubles, so they still compare equal.
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5) << c.label;
}

TEST(Math, WrapAngleStaysInItsHalfOpenRange) {
    for (float a = -20.0f; a < 20.0f; a += 0.013f) {
        const float w = wrap_angle(a);
        ASSERT_GE(w, -PI) << a;
        ASSERT_LT(w, PI) << a;
    }
}

TEST(Math, VectorHelpers) {
    EXPECT_EQ(Vector2(0, 0).move_toward({10, 0}, 4), Vector2(4, 0));
    EXPECT_EQ(Vector2(9, 0).move_toward({10, 0}, 4), Vector2(10, 0));
    EXPECT_EQ(Vector2().normalized(), Vector2());
    EXPECT_TRUE(Vector2(3, 4).normalized().is_equal_approx({0.6f, 0.8f}));
    EXPECT_TRUE(Vector2(1, 0).rotated(PI / 2).is_equal_approx({0, 1}));
    // slide removes the part along the normal: (1, -1) has a dot product of 1 with (0, -1), which
    // leaves (1, 0).
    EXPECT_EQ(Vector2(1, -1).slide({0, -1}), Vector2(1, 0));
}

TEST(Math, ColorPacksToRgba32WithClamping) {
    EXPECT_EQ(Color(1, 0, 0, 1).to_rgba32(), 0xff0000ffu);
    // Red sits in the top byte and alpha in the lowest. 2.0 clamps to ff, -1.0 to 00, and 0.5 *
    // 255 = 127.5 rounds up to 80.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).to_rgba32(), 0xff0080ffu);
    EXPECT_EQ(Color::rgba8(255, 184, 46).to_rgba32(), 0xffb82effu);
    // NaN has to become 0 before the integer conversion, which C++ leaves undefined for it.
    EXPECT_EQ(Color(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0).to_rgba32(), 0u);
}

}  // namespace
}  // namespace tarvik
