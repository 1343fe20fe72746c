/*
 * Pure calculations for the playfield, with no state of their own: anchor points from three world
 * points, a piece's start position from those anchors, a direction's vector, and the test for
 * moving to the next step. GameField supplies the camera's points and the keys of the pieces on
 * the field.
 */
#include "src/shapes/maingame/FieldRules.h"

#include <algorithm>

namespace Game::Shapes::MainGame {

using Data::EntityAnchor;
using Data::EntityDirection;

AnchorPositions ComputeAnchorPositions(engine::Vector2 theTopLeft, engine::Vector2 theBottomRight, engine::Vector2 theCenter) {
    const float left = theTopLeft.x, top = theTopLeft.y;
    const float right = theBottomRight.x, bottom = theBottomRight.y;
    const float cx = theCenter.x, cy = theCenter.y;
    AnchorPositions a{};
    // Slots are found by enum value, so the order of these assignments doesn't matter.
    auto at = [&a](EntityAnchor anchor) -> engine::Vector2& { return a[static_cast<std::size_t>(anchor)]; };
    at(EntityAnchor::TopLeft) = {left, top};
    at(EntityAnchor::TopCenter) = {cx, top};
    at(EntityAnchor::TopRight) = {right, top};
    at(EntityAnchor::MiddleLeft) = {left, cy};
    at(EntityAnchor::Center) = {cx, cy};
    at(EntityAnchor::MiddleRight) = {right, cy};
    at(EntityAnchor::BottomLeft) = {left, bottom};
    at(EntityAnchor::BottomCenter) = {cx, bottom};
    at(EntityAnchor::BottomRight) = {right, bottom};
    return a;
}

engine::Vector2 PlacePiece(engine::Vector2 theFilePosition, const AnchorPositions& theAnchors) {
    // This is half the width only while the view is centred on x = 0. With the right edge at 10, a
    // file x of 3 lands at 4.5; y is taken as world units unchanged.
    const float halfWidth = theAnchors[static_cast<std::size_t>(EntityAnchor::MiddleRight)].x;
    return {theFilePosition.x * halfWidth * 0.15f, theFilePosition.y};
}

engine::Vector2 DirectionVector(EntityDirection theDirection) {
    constexpr float d = 1.4142135f;
    switch (theDirection) {
    case EntityDirection::Up: return {0, 1};
    case EntityDirection::Down: return {0, -1};
    case EntityDirection::Left: return {-1, 0};
    case EntityDirection::Right: return {1, 0};
    case EntityDirection::UpLeft: return {-d, d};
    case EntityDirection::UpRight: return {d, d};
    case EntityDirection::DownLeft: return {-d, -d};
    case EntityDirection::DownRight: return {d, -d};
    case EntityDirection::None: break;
    }
    // None, or a value outside the enum, gives no movement.
    return {0, 0};
}

bool CheckNextStep(bool theIsStepGeneration, const std::vector<PieceKey>& theHoles, const std::vector<PieceKey>& theShapes) {
    if (theIsStepGeneration) return false;
    // With no holes this is true even if shapes remain, so it doesn't mean that the field is
    // empty.
    return std::none_of(theHoles.begin(), theHoles.end(), [&](const PieceKey& hole) {
        return std::any_of(theShapes.begin(), theShapes.end(), [&](const PieceKey& shape) { return Matches(shape, hole); });
    });
}

} // namespace Game::Shapes::MainGame
