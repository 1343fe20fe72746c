/*
 * Fills the tile's score text from the best-score counter whenever the state is updated; if no
 * statistics manager could be resolved, the text reads 0 and still shows.
 */
#include "src/shapes/ui/components/ExtraGameView.h"

#include <string>

#include "src/framework/core/IoC.h"

namespace Game::Shapes::UI::Components {

void ExtraGameView::OnExpose() {
    StateComponent::OnExpose();
    Engine::Common::IoC::TryResolve(mStatistics);
    InvalidateState();
}

void ExtraGameView::OnUpdateState() {
    const int best = mStatistics ? mStatistics->GetValue(Statistics::StatisticKey::ExtraGameBestScore) : 0;
    if (mScoreText) mScoreText->SetText(std::to_string(best));
    if (mScoreObject) mScoreObject->SetActive(true);
}

} // namespace Game::Shapes::UI::Components
