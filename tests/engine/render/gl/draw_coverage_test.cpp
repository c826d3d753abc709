/*
 * Checks DrawCoverage::area_in(), which sums the area of each triangle that lies inside a clip
 * rectangle, against areas worked out by hand.
 */
#include "engine/render/gl/draw_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

// Two triangles that share the diagonal from a to c. Only positions are filled in, since area
// depends on nothing else.
std::vector<DrawVertex> quad(float x0, float y0, float x1, float y1) {
    const Vector2 a{x0, y0}, b{x1, y0}, c{x1, y1}, d{x0, y1};
    return {{a, {}, {}}, {b, {}, {}}, {c, {}, {}}, {a, {}, {}}, {c, {}, {}}, {d, {}, {}}};
}

TEST(DrawCoverage, CountsTheAreaInsideTheClipOncePerTriangle) {
    const Rect2 view{0.0f, 0.0f, 480.0f, 270.0f};
    struct Case {
        const char* name;
        std::vector<DrawVertex> triangles;
        double area;
    };
    std::vector<DrawVertex> twice = quad(0, 0, 10, 10);
    const std::vector<DrawVertex> again = quad(5, 5, 15, 15);
    twice.insert(twice.end(), again.begin(), again.end());
    // The overlapping quads cover 175 pixels between them but count 100 + 100. The last triangle
    // has an area of 200 and loses the corner left of x = 0, which is 10 * 10 / 2 = 50.
    const Case cases[] = {
        {"a quad inside", quad(10, 10, 30, 20), 200.0},
        {"the whole view", quad(0, 0, 480, 270), 480.0 * 270.0},
        {"a band far wider than the view", quad(-1000, 200, 2000, 270), 480.0 * 70.0},
        {"half off the left edge", quad(-10, 0, 10, 10), 100.0},
        {"wholly outside", quad(500, 0, 600, 10), 0.0},
        {"overlaps count twice", twice, 200.0},
        {"a triangle with a corner outside",
         {{{-10, 0}, {}, {}}, {{10, 0}, {}, {}}, {{10, 20}, {}, {}}},
         150.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DrawCoverage::area_in(c.triangles, view), c.area, 1e-3);
    }
    // The clip need not start at the origin: only 480 by 10 of the quad is left, cut on all four
    // sides.
    const Rect2 rows{0.0f, 100.0f, 480.0f, 10.0f};
    EXPECT_NEAR(DrawCoverage::area_in(quad(-50, 0, 600, 270), rows), 480.0 * 10.0, 1e-3)
        << "a wide band in rows 100 to 110";
}

}  // namespace
}  // namespace tarvik
