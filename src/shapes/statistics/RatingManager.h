#pragma once
// Store-review requests of the shapes game, and the rule that records the rating stages
// reached at the 3rd, 8th and 16th entry into the game.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/shapes/settings/Config.h"
#include "src/shapes/statistics/StatisticManager.h"

namespace Game::Shapes {

class RatingManager {
public:
    // Either may be null: without statistics nothing is counted, without settings the store
    // address is the platform's store link of the app.
    RatingManager(Statistics::StatisticManager* theStatistics, const Settings::Config* theConfig)
        : _statisticManager(theStatistics), _config(theConfig) {}

    void Expose() { _wasRatingRequested = false; }
    void Dispose() {}

    bool WasRatingRequested() const { return _wasRatingRequested; }
    void SetWasRatingRequested(bool theValue) { _wasRatingRequested = theValue; }

    // Offline: false, nothing counted. Otherwise counts a rating, saves and opens the store page.
    bool RequestReviewSystem();
    bool RequestReviewSystemRaw();
    bool RequestReview();
    // False when there is no address to open.
    bool GoToStore();
    std::string StoreUrl() const;

private:
    void CountRate();

    Statistics::StatisticManager* _statisticManager;
    const Settings::Config* _config;
    bool _wasRatingRequested = false;
};

// Records the next rating stage the statistics have reached; true when one was recorded (and
// saved). Nothing is recorded before a game was played in this visit, while the prompt was
// already shown or asked for, offline, or once the app was rated.
bool RecordRatingStage(Statistics::StatisticManager* theStatistics, const RatingManager* theRating, bool theOnline);

// A stable 32-bit hash (FNV-1a) of a text; the app's version is stored with it when the child's
// parent says the app is not liked.
std::int32_t TextHash32(std::string_view theText);

} // namespace Game::Shapes
