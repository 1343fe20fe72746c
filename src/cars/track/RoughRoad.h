#pragma once
// Props that change how the road feels: a pad that makes the driver shout when the car leaves
// it fast, rough road that pushes the car down and shakes the driver, and its rattle.

#include "engine/core/Behaviour.h"

namespace cars::track {

class JumpingPlatform : public engine::Behaviour {
public:
    static constexpr float kShoutSpeed = 20;
    static constexpr int kShoutClip = 2;

    float delay = 2;
    float timePlayed = 0;

    void OnCollisionExit2D(engine::Collision2D& collision) override;
    // The contact with a wheel ended; public so the rule can be checked without a contact.
    void WheelLeft();
};

class OffRoad : public engine::Behaviour {
public:
    static constexpr float kShakeSpeed = 10;

    float forceDown = -200;

    void OnTriggerStay2D(engine::Collider2D* other) override;
};

class OffRoadSound : public engine::Behaviour {
public:
    float delay = 0.4f;
    float _time = -1;
    int _i = 0;

    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void WheelHit();
};

} // namespace cars::track
