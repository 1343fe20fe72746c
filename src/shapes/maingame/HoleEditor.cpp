/*
 * Keeps a piece's world position and its offset from a screen anchor consistent while either is
 * edited. OnEnable computes the anchor points from the camera and records the current values;
 * Update compares against those records to find which side changed and recomputes the other.
 */
#include "src/shapes/maingame/HoleEditor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Game::Shapes::MainGame {

void HoleEditor::SetScale(float theScale) {
    mScale = theScale;
    transform()->SetLocalScale({theScale, theScale, 1});
}

float HoleEditor::LocalScale() const { return transform()->localScale().x; }

engine::Color HoleEditor::Color() const {
    engine::SpriteRenderer* renderer = mSpriteRenderer.get();
    return renderer ? renderer->color : engine::Color{1, 1, 1, 1};
}

void HoleEditor::SetColor(engine::Color theColor) {
    if (engine::SpriteRenderer* renderer = mSpriteRenderer.get()) renderer->color = theColor;
}

void HoleEditor::OnEnable() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    // The distance from the camera to the plane z = 0, where the anchor points are wanted.
    const float depth = -camera->transform()->position().z;
    const engine::Vector3 topLeft = camera->ScreenToWorldPoint({0, h, depth});
    const engine::Vector3 bottomRight = camera->ScreenToWorldPoint({w, 0, depth});
    const engine::Vector3 center = camera->ScreenToWorldPoint({w / 2, h / 2, depth});
    mAnchorPositions = ComputeAnchorPositions({topLeft.x, topLeft.y}, {bottomRight.x, bottomRight.y}, {center.x, center.y});
    // Recording both values here keeps the first Update from taking them for edits.
    mPrevPosition = transform()->position();
    mPrevAcnhorPosition = AnchorPosition;
}

// An anchor value outside the table falls back to the centre.
engine::Vector2 HoleEditor::AnchorPoint() const {
    const auto index = static_cast<std::size_t>(Anchor);
    return index < mAnchorPositions.size() ? mAnchorPositions[index]
                                           : mAnchorPositions[static_cast<std::size_t>(Data::EntityAnchor::Center)];
}

// The position is tested first and wins if both changed, because it overwrites the offset and its
// record. With the anchor at (-5, 3), moving the piece to (-4, 1) gives offset (1, -2); then
// setting the offset to (2, -2) moves the piece to (-3, 1).
void HoleEditor::Update() {
    const engine::Vector3 position = transform()->position();
    if (position.x != mPrevPosition.x || position.y != mPrevPosition.y || position.z != mPrevPosition.z) {
        mPrevPosition = position;
        const engine::Vector2 anchor = AnchorPoint();
        AnchorPosition = {position.x - anchor.x, position.y - anchor.y};
        mPrevAcnhorPosition = AnchorPosition;
    }
    if (AnchorPosition.x != mPrevAcnhorPosition.x || AnchorPosition.y != mPrevAcnhorPosition.y) {
        mPrevAcnhorPosition = AnchorPosition;
        const engine::Vector2 anchor = AnchorPoint();
        transform()->SetPosition({anchor.x + AnchorPosition.x, anchor.y + AnchorPosition.y, position.z});
        // Read back so that this move does not look like a user's edit in the next frame.
        mPrevPosition = transform()->position();
    }
}

} // namespace Game::Shapes::MainGame
