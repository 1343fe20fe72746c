#pragma once
// The ending animation of a placed picture, played when the last object is placed.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class EndingTween : public engine::Behaviour {
public:
    enum class TypeEndTween { Jump = 0, Swing = 1, ForGuitars = 2, Vegetables = 3, Wear = 4 };

    TypeEndTween typeEndFinalTween = TypeEndTween::Jump;

    static const char* StateOf(TypeEndTween type);
    void GetAnimator();
    void FinalAnimation(bool switcher, float delay);

private:
    engine::Ref<engine::Animator> _animator;
};
