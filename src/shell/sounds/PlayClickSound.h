#pragma once
// Bound to buttons: the UI click sound of the scene's popup hub.

#include "engine/core/Behaviour.h"
#include "engine/core/MethodTable.h"
#include "src/shell/popups/UIController.h"

class PlayClickSound : public engine::Behaviour {
public:
    void PlayClick() { UIController::PlayClickSound(); }

    const engine::MethodTable* methodTable() const override {
        static const engine::MethodTable table =
            engine::MethodTable(Behaviour::methodTable()).Add("PlayClick", &PlayClickSound::PlayClick);
        return &table;
    }
};
