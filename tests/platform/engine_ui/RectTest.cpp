// The one rectangle type and its two edge rules.
#include <gtest/gtest.h>

#include <Engine/Rect.hpp>

namespace {

using Engine::Rect;
using Engine::Vector2;

struct EdgeCase {
    const char* name;
    Vector2 point;
    bool halfOpen;   // Contains
    bool inclusive;  // ContainsInclusive
};

class RectEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

// The rectangle spans x 10..30 and y 20..60.
TEST_P(RectEdgeTest, EachRuleDecidesTheEdges) {
    const Rect rect(10.0f, 20.0f, 20.0f, 40.0f);
    const EdgeCase& c = GetParam();
    EXPECT_EQ(rect.Contains(c.point), c.halfOpen) << c.name;
    EXPECT_EQ(rect.ContainsInclusive(c.point), c.inclusive) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Points, RectEdgeTest,
                         ::testing::Values(EdgeCase{"inside", {15.0f, 30.0f}, true, true},
                                           EdgeCase{"min corner", {10.0f, 20.0f}, true, true},
                                           EdgeCase{"left edge", {10.0f, 40.0f}, true, true},
                                           EdgeCase{"right edge", {30.0f, 40.0f}, false, true},
                                           EdgeCase{"top edge", {20.0f, 60.0f}, false, true},
                                           EdgeCase{"max corner", {30.0f, 60.0f}, false, true},
                                           EdgeCase{"left of it", {9.99f, 40.0f}, false, false},
                                           EdgeCase{"above it", {20.0f, 60.01f}, false, false}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 ch = ch == ' ' ? '_' : ch;
                             }
                             return name;
                         });

// Two rectangles that share an edge: a point on it belongs to exactly one of them
// under the half-open rule (tiling), to both under the inclusive one.
TEST(RectTest, NeighboursShareAnEdgeOnlyUnderTheInclusiveRule) {
    const Rect left = Rect::MinMaxRect(0.0f, 0.0f, 10.0f, 10.0f);
    const Rect right = Rect::MinMaxRect(10.0f, 0.0f, 20.0f, 10.0f);
    const Vector2 onEdge(10.0f, 5.0f);
    EXPECT_NE(left.Contains(onEdge), right.Contains(onEdge));
    EXPECT_TRUE(left.ContainsInclusive(onEdge) && right.ContainsInclusive(onEdge));
    EXPECT_EQ(right.size(), Vector2(10.0f, 10.0f));
    EXPECT_EQ(right.center(), Vector2(15.0f, 5.0f));
}

}  // namespace
