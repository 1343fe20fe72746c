/*
 * Feeds animators with random integers and raises an event that can start further animations. The
 * component works when its methods are called, directly or by name through its method table, while
 * the two state behaviours are driven by the animator entering their state. The event component
 * stands apart and touches no animator itself.
 */
#pragma once
// Random animation choices of the scenery: a component that sets an animator's parameters, two
// state behaviours that draw a number when their state is entered, and an event list to chain
// animations.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

class PlayRandomAnimation : public engine::Behaviour {
public:
    // Exclusive upper limit: 3 allows 0, 1 and 2. Zero or less leaves the integer parameter
    // untouched.
    int maxRandomValue = 0;
    std::string parametrInt;
    std::string parametrBool;

    void Start() override { _animator = gameObject()->GetComponent<engine::Animator>(); }
    void PlayAnimation() {
        engine::Animator* a = Animator();
        if (!a) return;
        // The two parameters are independent: an empty name skips its own one, and the other is
        // still set.
        if (!parametrBool.empty()) a->SetBool(parametrBool, true);
        UpdateRandomNumber();
    }
    // Clears only the bool; the integer keeps its last drawn number until the next draw.
    void ResetAnimation() {
        if (engine::Animator* a = Animator(); a && !parametrBool.empty()) a->SetBool(parametrBool, false);
    }
    void UpdateRandomNumber() {
        engine::Animator* a = Animator();
        if (a && !parametrInt.empty() && maxRandomValue > 0) a->SetInteger(parametrInt, engine::Random::Range(0, maxRandomValue));
    }
    const engine::MethodTable* methodTable() const override {
        // Built once, on the first call, from the base class's table. The names are plain text, so
        // renaming a method does not change the name it is called by.
        static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                     .Add("PlayAnimation", &PlayRandomAnimation::PlayAnimation)
                                                     .Add("ResetAnimation", &PlayRandomAnimation::ResetAnimation)
                                                     .Add("UpdateRandomNumber", &PlayRandomAnimation::UpdateRandomNumber);
        return &table;
    }

private:
    engine::Animator* Animator() {
        // Looking the animator up again lets the methods work before Start has run, or when the
        // animator was added later.
        if (!_animator) _animator = gameObject()->GetComponent<engine::Animator>();
        return _animator.get();
    }
    engine::Ref<engine::Animator> _animator;
};

// On entering its state: the integer "Random" becomes 1..maxRandom.
class RandomAnim : public engine::StateMachineBehaviour {
public:
    int maxRandom = 1;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        // The upper bound is exclusive, hence the + 1: with maxRandom 3 the call is Range(1, 4)
        // and gives 1, 2 or 3.
        animator.SetInteger("Random", engine::Random::Range(1, maxRandom + 1));
    }
};

// On entering its state: `parameter` becomes 1..animationCount - 1.
class RandomAnimPlay : public engine::StateMachineBehaviour {
public:
    std::string parameter = "RandomIndex";
    int animationCount = 2;
    int _randomIndex = 0;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        // There is no + 1 here, so a count of 4 gives 1, 2 or 3, and the default of 2 gives only
        // 1. The number 0 is never drawn.
        _randomIndex = engine::Random::Range(1, animationCount);
        animator.SetInteger(parameter, _randomIndex);
    }
};

// Both Start and PlayNext raise the same event, so what comes next is decided by its listeners. A
// chain forms when a listener calls PlayNext on another of these components.
class ChangeAnimation : public engine::Behaviour {
public:
    bool isPlayOnStart = false;
    engine::Event<> playNextAnimation;

    void Start() override {
        if (isPlayOnStart) playNextAnimation.Raise();
    }
    void PlayNext() { playNextAnimation.Raise(); }
    const engine::MethodTable* methodTable() const override {
        static const engine::MethodTable table =
            engine::MethodTable(Behaviour::methodTable()).Add("PlayNext", &ChangeAnimation::PlayNext);
        return &table;
    }
};
