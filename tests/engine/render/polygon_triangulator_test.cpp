/*
 * Tests polygon triangulation by comparing areas instead of fixed triangle lists, so a different
 * but equally valid split still passes. area_of measures the outline and triangles_area sums the
 * triangles named by the returned indices; a correct result makes the two agree. A second test
 * covers the outlines that are refused and the flat one that is accepted.
 */
#include "engine/render/polygon_triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tarvik {
namespace {

// Shoelace sum over the edges, with j trailing i and starting at the last point so the closing
// edge is counted. The absolute value makes the winding irrelevant.
double area_of(const std::vector<Vector2>& p) {
    double a = 0.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        a += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    }
    return std::fabs(a) * 0.5;
}

double triangles_area(const std::vector<Vector2>& p, const std::vector<uint32_t>& idx) {
    double a = 0.0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector2 u = p[idx[i]], v = p[idx[i + 1]], w = p[idx[i + 2]];
        // Each triangle's area is made positive before adding, so overlapping triangles raise the
        // total and cannot cancel out.
        a += std::fabs((static_cast<double>(v.x) - u.x) * (w.y - u.y) -
                       (static_cast<double>(v.y) - u.y) * (w.x - u.x)) *
             0.5;
    }
    return a;
}

TEST(PolygonTriangulator, SimplePolygonsAreCoveredExactly) {
    const std::vector<std::vector<Vector2>> polygons = {
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}},                                // square, one winding
        {{0, 0}, {0, 4}, {4, 4}, {4, 0}},                                // and the other
        {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}},                // L shape
        {{0, 0}, {6, 0}, {6, 6}, {3, 2}, {0, 6}},                        // deep notch
        {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}},                // collinear points
        {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {5, 10}, {0, 10}},  // spike back on itself
    };
    for (size_t k = 0; k < polygons.size(); ++k) {
        const auto& p = polygons[k];
        std::vector<uint32_t> idx;
        ASSERT_TRUE(PolygonTriangulator::triangulate(p, idx)) << k;
        EXPECT_EQ(idx.size() % 3, 0u);
        for (uint32_t i : idx) EXPECT_LT(i, p.size());
        // For the L shape both sides give 4 + 2 = 6.
        EXPECT_NEAR(triangles_area(p, idx), area_of(p), 1e-6) << k;
    }
}

TEST(PolygonTriangulator, UnusableOutlinesAreRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<Vector2>> bad = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, -20}},  // edges cross
        {{0, 0}, {inf, 0}, {0, 1}},
        std::vector<Vector2>(PolygonTriangulator::MAX_POINTS + 1, Vector2{}),
    };
    for (size_t k = 0; k < bad.size(); ++k) {
        // Starts with leftover indices to show that a refusal also clears the output.
        std::vector<uint32_t> idx{1, 2, 3};
        EXPECT_FALSE(PolygonTriangulator::triangulate(bad[k], idx)) << k;
        EXPECT_TRUE(idx.empty());
    }
    // A flat outline is fine but has nothing to fill.
    std::vector<uint32_t> idx;
    const std::vector<Vector2> flat{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_TRUE(PolygonTriangulator::triangulate(flat, idx));
    EXPECT_TRUE(idx.empty());
}

}  // namespace
}  // namespace tarvik
