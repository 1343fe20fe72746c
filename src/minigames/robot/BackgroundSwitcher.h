/*
 * Finds two backgrounds by child order and switches them in opposite directions, so showing one
 * hides the other.
 */
#pragma once
// The puzzle's two backgrounds: the workshop while assembling, the stage during the show.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BackgroundSwitcher : public engine::Behaviour {
public:
    static inline engine::Ref<BackgroundSwitcher> instance;

    void Awake() override {
        // Child 0 must be the workshop and child 1 the stage; a missing child leaves its reference
        // empty and Set skips it.
        if (transform()->childCount() > 0) _puzzleBackground = transform()->GetChild(0)->gameObject();
        if (transform()->childCount() > 1) _showBackground = transform()->GetChild(1)->gameObject();
    }
    void Start() override {
        // The first one started keeps the instance, which is unset until then.
        if (!instance) instance = this;
    }
    void SwitchToShow() { Set(true); }
    void SwitchToPuzzle() { Set(false); }

private:
    void Set(bool show) {
        if (engine::GameObject* s = _showBackground.get()) s->SetActive(show);
        if (engine::GameObject* p = _puzzleBackground.get()) p->SetActive(!show);
    }
    engine::Ref<engine::GameObject> _puzzleBackground;
    engine::Ref<engine::GameObject> _showBackground;
};
