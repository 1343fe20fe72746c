#pragma once
// Rows of menu scenery that follow the carousel's ring as it is dragged and snapped, each
// at its own rate. `AttractionObjects` spaces its objects by twice the carousel's tile
// spacing and moves at a ninth of the ring; `FollowOnSwipe` has its own spacing and rate.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class MenuSwipe;

class MenuRingFollower : public engine::Behaviour {
public:
    float _distanceAll = 0;
    float _halfDistance = 0;
    engine::Sequence _clampTween;

    MenuRingFollower() = default;
    // A copy has its own snap and subscribes on its own start.
    MenuRingFollower(const MenuRingFollower& other) : Behaviour(other) {}

    void Start() override;
    void OnDisable() override;

    // One move of the ring; with isUpdate only re-wraps the objects into the row.
    void ScrollMove(float speed, bool isUpdate);
    // The ring snaps by `distance`.
    void ScrollTween(float distance);
    void OnBegin() { _clampTween.Kill(); }

protected:
    virtual std::vector<engine::Ref<engine::GameObject>>& Objects() = 0;
    virtual float Spacing() const = 0;
    virtual float MoveOf(float speed) const = 0;
    virtual float SnapOf(float distance) const = 0;
    virtual void TakeSpacing() {}

private:
    void Layout();
    engine::Ref<MenuSwipe> subscribed_;
};

class AttractionObjects : public MenuRingFollower {
public:
    std::vector<engine::Ref<engine::GameObject>> attractionObjects;
    float _distance = 0;

protected:
    std::vector<engine::Ref<engine::GameObject>>& Objects() override { return attractionObjects; }
    float Spacing() const override { return _distance; }
    float MoveOf(float speed) const override { return speed / 9; }
    float SnapOf(float distance) const override { return distance; }
    void TakeSpacing() override;
};

class FollowOnSwipe : public MenuRingFollower {
public:
    std::vector<engine::Ref<engine::GameObject>> followingObjects;
    float distance = 0;
    float speed = 1;

protected:
    std::vector<engine::Ref<engine::GameObject>>& Objects() override { return followingObjects; }
    float Spacing() const override { return distance; }
    float MoveOf(float s) const override { return s / speed; }
    float SnapOf(float d) const override { return d / (speed * 0.125f); }
};
