#pragma once
// The rating prompt: asks whether the app is liked, records a dislike, and offers the contact
// mail behind the parental gate.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/shapes/statistics/RatingManager.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace Game::Shapes {

class RatingPopup : public PopupForm {
public:
    // The pages, one shown at a time.
    std::vector<engine::Ref<engine::GameObject>> _views;
    engine::Ref<engine::Text> _request2Text;

    bool UseParentalGate() const { return _useParentalGate; }
    void SetUseParentalGate(bool theValue) { _useParentalGate = theValue; }

    void UpdateRateRequest();
    void LikeApp(bool theLiked);
    void ContactUs();
    void Rate() {}
    void DontLike() {}
    // Not bound by the shapes game's content: the store review, counted, then slide out.
    void RateAndReview();
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnActivate() override;

private:
    bool _useParentalGate = true;
    Statistics::StatisticManager* mStatistics = nullptr;
    RatingManager* mRatingManager = nullptr;
};

} // namespace Game::Shapes
