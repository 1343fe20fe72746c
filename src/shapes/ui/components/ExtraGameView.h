/*
 * Shows a best score read from a statistics manager that the view only borrows between OnExpose
 * and OnDispose.
 */
#pragma once
// The main menu's tile with the endless game's best score.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/framework/core/ResettableComponent.h"
#include "src/shapes/statistics/StatisticManager.h"

namespace Game::Shapes::UI::Components {

class ExtraGameView : public Engine::Components::StateComponent {
public:
    engine::Ref<engine::GameObject> mScoreObject;
    engine::Ref<engine::Text> mScoreText;

    // The view subscribes to no counter changes, so its owner has to call this after the score may
    // have changed.
    void Redraw() { OnUpdateState(); }

protected:
    void OnExpose() override;
    void OnDispose() override { mStatistics = nullptr; }
    void OnUpdateState() override;

private:
    Statistics::StatisticManager* mStatistics = nullptr;
};

} // namespace Game::Shapes::UI::Components
