#include "src/shapes/ui/forms/ShapesKernelServices.h"

#include "src/framework/core/IoC.h"

namespace Game::Shapes::UI::Forms {

using Engine::Common::IoC;

void ShapesKernelServices::RegisterStatistics() {
    mStatistics = std::make_shared<Statistics::StatisticManager>();
    IoC::AddInstance(mStatistics);
}

void ShapesKernelServices::RegisterRating(const Settings::Config& theConfig) {
    mRating = std::make_shared<RatingManager>(mStatistics.get(), &theConfig);
    mRating->Expose();
    IoC::AddInstance(mRating);
}

void ShapesKernelServices::OnLoadAndStart() {
    if (!mStatistics) return;
    mStatistics->Load();
    mStatistics->IncValue(Statistics::StatisticKey::Start);
    mStatistics->Save();
}

} // namespace Game::Shapes::UI::Forms
