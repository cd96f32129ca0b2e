/*
 * Checks the cutting of polygon outlines into triangles, and the tests for convex and
 * self-crossing outlines. The main check compares areas: the triangles' summed area must equal the
 * outline's own, which holds for any valid cut, so no particular set of triangles is expected.
 * Outlines that cannot be cut properly are covered separately.
 */
#include "engine/render/Triangulate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

// Sums each triangle's area without its sign. Overlaps or triangles outside the outline therefore
// make the total too large instead of cancelling out. An empty list gives 0.
float TrianglesArea(std::span<const Vec2> pts, const std::vector<int>& idx) {
    float sum = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vec2 a = pts[idx[i]], b = pts[idx[i + 1]], c = pts[idx[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

struct Outline {
    const char* name;
    std::vector<Vec2> points;
};

class Triangulation : public ::testing::TestWithParam<Outline> {};

// Triangles that exactly tile a simple outline add up to its area, whatever the winding.
TEST_P(Triangulation, TilesTheOutlineInEitherWinding) {
    // A copy, because the loop reverses it after the first pass to try the opposite winding.
    std::vector<Vec2> pts = GetParam().points;
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> idx;
        ASSERT_TRUE(TriangulatePolygon(pts, idx));
        EXPECT_LE(idx.size(), (pts.size() - 2) * 3);  // flat corners need no triangle
        // SignedArea2 is twice the area and changes sign with the winding, hence the fabs and the
        // half. For the C shape both sides come to 100 − 24 = 76.
        EXPECT_NEAR(TrianglesArea(pts, idx), std::fabs(SignedArea2(pts)) * 0.5f, 1e-3f);
        std::reverse(pts.begin(), pts.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, Triangulation,
    ::testing::Values(
        Outline{"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        Outline{"C", {{0, 0}, {10, 0}, {10, 3}, {4, 3}, {4, 7}, {10, 7}, {10, 10}, {0, 10}}},
        Outline{"star",
                {{0, 10}, {3, 3}, {10, 3}, {4, -1}, {6, -8}, {0, -4}, {-6, -8}, {-4, -1}, {-10, 3}, {-3, 3}}},
        Outline{"collinear", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 2}, {0, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triangulate, ReportsOutlinesItCannotCut) {
    std::vector<int> idx;
    // The edges cross at (2, 2), and the two halves wind in opposite directions, so the signed
    // area is 0.
    const Vec2 bowtie[] = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
    EXPECT_FALSE(TriangulatePolygon(bowtie, idx));
    EXPECT_FALSE(idx.empty()) << "still draws something";
    // Emptied so that the last check shows that two points add nothing.
    idx.clear();
    const Vec2 two[] = {{0, 0}, {1, 1}};
    EXPECT_FALSE(TriangulatePolygon(two, idx));
    EXPECT_TRUE(idx.empty());
}

TEST(Triangulate, ConvexityTest) {
    const Vec2 square[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Vec2 dart[] = {{0, 0}, {4, 2}, {0, 4}, {1, 2}};
    const Vec2 pentagram[] = {{0, 10}, {6, -8}, {-10, 3}, {10, 3}, {-6, -8}};
    EXPECT_TRUE(IsConvex(square));
    EXPECT_FALSE(IsConvex(dart));
    EXPECT_FALSE(IsConvex(pentagram)) << "turns one way everywhere, but winds twice";
    EXPECT_FALSE(IsSimple(pentagram));
}

}  // namespace
