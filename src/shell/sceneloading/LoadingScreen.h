#pragma once
// The loading overlay: while shown, touches are locked and every canvas is hidden.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LoadingScreen : public engine::Behaviour {
public:
    static inline engine::Ref<LoadingScreen> instance;

    // The overlay's visible part; set by the scene.
    engine::Ref<engine::GameObject> content;

    void Awake() override { instance = this; }
    void Start() override { Show(); }

    void Show();
    void Hide();
};
