#pragma once
// Turns off the engine's mouse events made from touches, for scenes that read touches alone.

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"

class DisableSimulateMouseAsTouch : public engine::Behaviour {
public:
    void Start() override { engine::Input::SetSimulateMouseWithTouches(false); }
};

// A marker left in the content; it has no behaviour.
class TestCompression : public engine::Behaviour {};
