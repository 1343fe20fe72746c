#pragma once
// A clickable control: a primary-button click while active and interactable invokes `onClick`.

#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Button() = default;
    Button(const Button& other) = default;

    CallbackList<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    // A click from code, with the same conditions.
    void Press();
};

} // namespace engine
