/*
 * Checks the rules of the playing field as plain calculations, without a scene or a running frame.
 * Tables of inputs and expected results cover the nine anchor points, the placing of a piece from
 * level units into the world, the direction vectors and the decision to move on to the next step.
 * Anchor positions link the first two: they are worked out from the visible corners and the
 * centre, and PlacePiece then takes them as its measure of the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/shapes/maingame/FieldRules.h"

namespace {

using namespace Game::Shapes::MainGame;
using Game::Shapes::Data::EntityAnchor;
using Game::Shapes::Data::EntityDirection;

// A centred camera that sees x in -8.89..8.89 and y in -5..5.
AnchorPositions Screen() { return ComputeAnchorPositions({-8.89f, 5}, {8.89f, -5}, {0, 0}); }

// The anchor's numeric value is the index into the positions, so the order of the enum and the
// order of the computed points must stay the same.
engine::Vector2 At(const AnchorPositions& a, EntityAnchor anchor) { return a[static_cast<std::size_t>(anchor)]; }

TEST(FieldRulesTest, AnchorPointsInAnchorOrder) {
    // The arguments are the top left corner, the bottom right corner and the centre. The area is
    // off the origin and wider than it is high, so a swapped axis or a lost offset changes some
    // result.
    const AnchorPositions a = ComputeAnchorPositions({-4, 3}, {6, -1}, {1, 1});
    struct Case {
        EntityAnchor anchor;
        float x, y;
    };
    const Case cases[] = {{EntityAnchor::TopLeft, -4, 3},    {EntityAnchor::TopCenter, 1, 3},    {EntityAnchor::TopRight, 6, 3},
                          {EntityAnchor::MiddleLeft, -4, 1}, {EntityAnchor::Center, 1, 1},       {EntityAnchor::MiddleRight, 6, 1},
                          {EntityAnchor::BottomLeft, -4, -1}, {EntityAnchor::BottomCenter, 1, -1}, {EntityAnchor::BottomRight, 6, -1}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(At(a, c.anchor).x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(At(a, c.anchor).y, c.y) << static_cast<int>(c.anchor);
    }
}

TEST(FieldRulesTest, PlacementScalesXByTheHalfWidthAndKeepsY) {
    struct Case {
        float x, y, worldX, worldY;
    };
    // The factor for x is 0.15 times the half width of 8.89, which is 1.3335, so x = 2 lands at
    // 2.667. Nothing is clamped: -7.5 goes to -10.00125 and y = 10 stays 10, both outside the
    // view.
    const Case cases[] = {{2, -1, 2.667f, -1}, {0, 3.5f, 0, 3.5f}, {-7.5f, 0, -10.00125f, 0}, {1, 10, 1.3335f, 10}};
    for (const Case& c : cases) {
        const engine::Vector2 p = PlacePiece({c.x, c.y}, Screen());
        EXPECT_NEAR(p.x, c.worldX, 1e-4) << c.x;
        EXPECT_FLOAT_EQ(p.y, c.worldY) << c.y;
    }
}

TEST(FieldRulesTest, DirectionsTable) {
    // The square root of 2, used for both parts of a diagonal. Its length is therefore sqrt(2 + 2)
    // = 2, while a straight direction has length 1.
    constexpr float d = 1.4142135f;
    struct Case {
        EntityDirection direction;
        float x, y;
    };
    // The last row casts a number that no direction has, and such a value must give the zero
    // vector, the same as None.
    const Case cases[] = {{EntityDirection::None, 0, 0},      {EntityDirection::Up, 0, 1},        {EntityDirection::Down, 0, -1},
                          {EntityDirection::Left, -1, 0},     {EntityDirection::Right, 1, 0},     {EntityDirection::UpLeft, -d, d},
                          {EntityDirection::UpRight, d, d},   {EntityDirection::DownLeft, -d, -d}, {EntityDirection::DownRight, d, -d},
                          {static_cast<EntityDirection>(42), 0, 0}};
    for (const Case& c : cases) {
        const engine::Vector2 v = DirectionVector(c.direction);
        EXPECT_FLOAT_EQ(v.x, c.x) << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(v.y, c.y) << static_cast<int>(c.direction);
    }
    // At the same speed a diagonal piece covers twice the distance of a straight one.
    EXPECT_NEAR(DirectionVector(EntityDirection::UpRight).magnitude(), 2.0f, 1e-6);
}

// The next step may come when no piece is still appearing and no hole has a shape equal to it in
// form, size and colour. Shapes without a hole do not hold the step back, and neither do holes
// without a shape.
TEST(FieldRulesTest, NextStepCheckTable) {
    const PieceKey redCircle{"circle", "big", "red"};
    const PieceKey blueCircle{"circle", "big", "blue"};
    const PieceKey smallRedCircle{"circle", "small", "red"};
    const PieceKey redSquare{"square", "big", "red"};
    // Differs from redCircle only in its capital letter, to show that ids are compared with case.
    const PieceKey upperCase{"Circle", "big", "red"};
    struct Case {
        const char* name;
        bool generating;
        std::vector<PieceKey> holes, shapes;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"empty field", false, {}, {}, true},
        {"still appearing", true, {}, {}, false},
        {"a hole and its shape", false, {redCircle}, {redCircle}, false},
        {"the shape has gone, the hole stays", false, {redCircle}, {}, true},
        {"shapes without holes", false, {}, {redCircle, blueCircle}, true},
        {"colour differs", false, {redCircle}, {blueCircle}, true},
        {"size differs", false, {redCircle}, {smallRedCircle}, true},
        {"form differs", false, {redCircle}, {redSquare}, true},
        {"ids compare by exact text", false, {redCircle}, {upperCase}, true},
        {"one of two holes still has its shape", false, {blueCircle, redCircle}, {redSquare, redCircle}, false},
        {"appearing even with a match", true, {redCircle}, {redCircle}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckNextStep(c.generating, c.holes, c.shapes), c.expected) << c.name;
}

} // namespace
