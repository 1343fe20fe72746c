#pragma once
// A layout aid for designers: keeps a piece's world position and its position relative to a
// screen anchor in step, whichever of the two was edited last.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "src/shapes/data/LevelTypes.h"
#include "src/shapes/maingame/FieldRules.h"

namespace Game::Shapes::MainGame {

class HoleEditor : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    std::string SizeId;
    std::string ColorId;
    std::string FormId;
    std::string SpeedId;
    Data::EntityDirection Direction = Data::EntityDirection::None;
    Data::EntityAnchor Anchor = Data::EntityAnchor::Center;
    engine::Vector2 AnchorPosition{0, 0};

    float Scale() const { return mScale; }
    void SetScale(float theScale);
    float LocalScale() const;
    engine::Color Color() const;
    void SetColor(engine::Color theColor);
    const AnchorPositions& Anchors() const { return mAnchorPositions; }

    void OnEnable() override;
    void Update() override;

private:
    engine::Vector2 AnchorPoint() const;

    engine::Vector3 mPrevPosition{0, 0, 0};
    engine::Vector2 mPrevAcnhorPosition{0, 0};
    AnchorPositions mAnchorPositions{};
    float mScale = 1;
};

} // namespace Game::Shapes::MainGame
