/*
 * Opens the app's store page, counts ratings and decides when a rating stage is due. Both counted
 * requests check the connection, count through CountRate and then open the address from StoreUrl.
 * RecordRatingStage reads the same Rate counter, so one counted request ends the recording of
 * stages.
 */
#include "src/shapes/statistics/RatingManager.h"

#include "engine/core/Application.h"
#include "engine/device/LinkOpener.h"
#include "engine/text/Localization.h"
#include "src/foundation/Misc.h"

namespace Game::Shapes {

using Statistics::StatisticKey;

void RatingManager::CountRate() {
    if (!_statisticManager) return;
    _statisticManager->IncValue(StatisticKey::Rate);
    // Saved here, before the callers open the store and the app may go to the background.
    _statisticManager->Save();
}

bool RatingManager::RequestReviewSystem() {
    if (!Misc::InternetAvailable()) return false;
    CountRate();
    RequestReviewSystemRaw();
    return true;
}

bool RatingManager::RequestReviewSystemRaw() {
    engine::LinkOpener::Open(StoreUrl());
    return true;
}

bool RatingManager::RequestReview() {
    if (!Misc::InternetAvailable()) return false;
    CountRate();
    GoToStore();
    return true;
}

bool RatingManager::GoToStore() {
    const std::string url = StoreUrl();
    if (url.empty()) return false;
    engine::LinkOpener::Open(url);
    return true;
}

std::string RatingManager::StoreUrl() const {
    if (_config) return _config->AndroidStoreUrl + "?lang=" + engine::Localization::currentLanguageCode();
    return "market://details?id=" + engine::Application::identifier();
}

// Records at most one stage per call, in order, and a stage counter of 0 means not yet recorded.
// With start at 9 and no stage recorded, the first call sets ThirdRating, a second sets
// EightRating if the guards still pass, and a third returns false because 9 < 16.
bool RecordRatingStage(Statistics::StatisticManager* theStatistics, const RatingManager* theRating, bool theOnline) {
    if (!theStatistics || !theRating) return false;
    const int start = theStatistics->GetValue(StatisticKey::Start);
    if (theRating->WasRatingRequested() || !theOnline || theStatistics->GetValue(StatisticKey::Rate) != 0 ||
        !theStatistics->IsMiniGameWasRun || theStatistics->IsShowedRate)
        return false;
    if (start < 3) return false;
    if (theStatistics->GetValue(StatisticKey::ThirdRating) == 0) {
        theStatistics->IncValue(StatisticKey::ThirdRating);
    } else if (start < 8) {
        return false;
    } else if (theStatistics->GetValue(StatisticKey::EightRating) == 0) {
        theStatistics->IncValue(StatisticKey::EightRating);
    } else if (start < 16 || theStatistics->GetValue(StatisticKey::SixteenRating) != 0) {
        return false;
    } else {
        theStatistics->IncValue(StatisticKey::SixteenRating);
    }
    theStatistics->Save();
    return true;
}

// The arithmetic is unsigned so that overflow wraps, and bytes are read as unsigned char so that
// those above 127 are not sign-extended. The result may be negative: "a" gives 0xE40C292C, which
// is -468965076.
std::int32_t TextHash32(std::string_view theText) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : theText) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

} // namespace Game::Shapes
