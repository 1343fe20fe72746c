#pragma once
// The statistics and the rating the kernel makes and registers at start-up, the count of visits
// taken when the game is entered, and the popups' turn at the back key.

#include <memory>

#include "src/shapes/kernel/KernelServices.h"
#include "src/shapes/statistics/RatingManager.h"
#include "src/shapes/statistics/StatisticManager.h"

namespace Game::Shapes::UI::Forms {

class ShapesKernelServices : public KernelServices {
public:
    void RegisterStatistics() override;
    void RegisterRating(const Settings::Config& theConfig) override;
    // Loads the statistics, counts this visit and saves.
    void OnLoadAndStart() override;

    Statistics::StatisticManager* Statistics() const { return mStatistics.get(); }
    RatingManager* Rating() const { return mRating.get(); }

private:
    std::shared_ptr<Statistics::StatisticManager> mStatistics;
    std::shared_ptr<RatingManager> mRating;
};

} // namespace Game::Shapes::UI::Forms
