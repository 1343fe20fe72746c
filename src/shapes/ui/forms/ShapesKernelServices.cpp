/*
 * Makes the statistics and rating managers, shares them through IoC and counts a start each time
 * OnLoadAndStart runs. RegisterStatistics has to run first, because the rating is built on the
 * statistics' raw pointer.
 */
#include "src/shapes/ui/forms/ShapesKernelServices.h"

#include "src/framework/core/IoC.h"
#include "src/shapes/kernel/SceneLoader.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace Game::Shapes::UI::Forms {

using Engine::Common::IoC;

void ShapesKernelServices::RegisterStatistics() {
    mStatistics = std::make_shared<Statistics::StatisticManager>();
    IoC::AddInstance(mStatistics);
    // The back key closes the newest popup before the screen gets it.
    Engine::Common::SceneLoader* loader = nullptr;
    if (IoC::TryResolve(loader)) loader->mHideActivePopup = [] { return PopupsContainer::HideActive(); };
}

void ShapesKernelServices::RegisterRating(const Settings::Config& theConfig) {
    mRating = std::make_shared<RatingManager>(mStatistics.get(), &theConfig);
    mRating->Expose();
    IoC::AddInstance(mRating);
}

void ShapesKernelServices::OnLoadAndStart() {
    if (!mStatistics) return;
    // Load goes first so that the increment adds to the stored count; the save then keeps this
    // start.
    mStatistics->Load();
    mStatistics->IncValue(Statistics::StatisticKey::Start);
    mStatistics->Save();
}

} // namespace Game::Shapes::UI::Forms
