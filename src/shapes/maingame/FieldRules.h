#pragma once
// The playfield's rules that need no scene: the screen's anchor points, where a piece starts,
// the way it flies, and whether the field is ready for its next step.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/shapes/data/LevelTypes.h"

namespace Game::Shapes::MainGame {

// World points of the anchors, in EntityAnchor order.
using AnchorPositions = std::array<engine::Vector2, static_cast<std::size_t>(Data::EntityAnchor::Count)>;

// From the world points of the screen's top-left, bottom-right and centre.
AnchorPositions ComputeAnchorPositions(engine::Vector2 theTopLeft, engine::Vector2 theBottomRight, engine::Vector2 theCenter);

// A file position (x, y) stands at (x * X * 0.15, y), X being the x of the MiddleRight anchor;
// the piece's own anchor plays no part.
engine::Vector2 PlacePiece(engine::Vector2 theFilePosition, const AnchorPositions& theAnchors);

// Diagonals have 1.4142135 on each axis, so a diagonal piece covers twice the distance.
engine::Vector2 DirectionVector(Data::EntityDirection theDirection);

// What a piece on the field is matched by.
struct PieceKey {
    std::string formId;
    std::string sizeId;
    std::string colorId;
};

inline bool Matches(const PieceKey& theShape, const PieceKey& theHole) {
    return theShape.formId == theHole.formId && theShape.sizeId == theHole.sizeId && theShape.colorId == theHole.colorId;
}

// False while a step's pieces are still appearing; otherwise true when no hole on the field has
// a matching shape on the field.
bool CheckNextStep(bool theIsStepGeneration, const std::vector<PieceKey>& theHoles, const std::vector<PieceKey>& theShapes);

} // namespace Game::Shapes::MainGame
