#pragma once
// A button's hover highlight: snaps on at press, fades out linearly over 0.5 s after release.
// A new press cuts the fade.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class ButtonController : public engine::Behaviour {
public:
    engine::Ref<engine::Image> hover;
    engine::Color _color{1, 1, 1, 1};
    std::string _tag;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};
