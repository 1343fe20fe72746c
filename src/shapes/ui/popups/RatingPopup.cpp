/*
 * Carries the rating prompt from exposure to closing. The statistics and rating services are
 * looked up at exposure and dropped at disposal, and each use in between tests for null, so the
 * popup also runs when a service is not registered. Content calls the handlers through the names
 * in the method table, while the base class drives the exposure, activation and disposal steps.
 */
#include "src/shapes/ui/popups/RatingPopup.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/text/Localization.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"
#include "src/shell/popups/Mail.h"

namespace Game::Shapes {

void RatingPopup::OnExpose() {
    PopupForm::OnExpose();
    // Set again at each exposure, so a SetUseParentalGate(false) holds only when called after this
    // point and lasts until the next exposure.
    _useParentalGate = true;
    Engine::Common::IoC::TryResolve(mStatistics);
    Engine::Common::IoC::TryResolve(mRatingManager);
    // Back to the first page, whichever was left open before. Null entries are skipped, so a null
    // first entry leaves no page visible.
    for (std::size_t i = 0; i < _views.size(); ++i)
        if (_views[i]) _views[i]->SetActive(i == 0);
}

void RatingPopup::OnDispose() {
    mStatistics = nullptr;
    mRatingManager = nullptr;
    PopupForm::OnDispose();
}

void RatingPopup::OnActivate() {
    PopupForm::OnActivate();
    if (mRatingManager) mRatingManager->SetWasRatingRequested(true);
}

void RatingPopup::UpdateRateRequest() {
    if (_request2Text) {
        const std::string store =
            engine::Application::platform() == engine::RuntimePlatform::Android ? "Google Play" : "App Store";
        std::string question = engine::Localization::GetTerm("LikingQuestion");
        // With no translation the key itself is shown rather than an empty line.
        if (question.empty()) question = "LikingQuestion";
        // The translation is a pattern with "{0}" only; other braces stay as they are.
        _request2Text->SetText(engine::FormatPositional(question, {store}));
    }
    // Set even when there is no text object to fill.
    if (mStatistics) mStatistics->IsShowedRate = true;
}

void RatingPopup::LikeApp(bool theLiked) {
    if (theLiked || !mStatistics) return;
    // The value stored is a hash of the app version, so the record tells which version was
    // disliked. A like returns above and writes nothing.
    mStatistics->SetValue(Statistics::StatisticKey::DoNotLike, TextHash32(engine::Application::version()));
    mStatistics->Save();
}

void RatingPopup::ContactUs() {
    if (!_useParentalGate) {
        ::Mail::OpenContactUs();
        Hide();
        return;
    }
    ParentalGatePopup* gate = PopupForm::Show<ParentalGatePopup>("ParentalGate");
    // Without a gate the mail is not opened and this popup stays up.
    if (!gate) return;
    // The answer can come after this popup is gone, so both callbacks hold a Ref and test it
    // before hiding.
    engine::Ref<RatingPopup> self(this);
    gate->OnAccessGrantedAction([self] {
        ::Mail::OpenContactUs();
        if (self) self->Hide();
    });
    gate->OnAccessDeniedAction([self] {
        if (self) self->Hide();
    });
}

void RatingPopup::RateAndReview() {
    if (mRatingManager) mRatingManager->RequestReviewSystem();
    if (mStatistics) {
        // Counts the request, whatever the user then does with it, and also when there is no
        // rating manager.
        mStatistics->IncValue(Statistics::StatisticKey::Rate);
        mStatistics->Save();
    }
    Hide();
}

const engine::MethodTable* RatingPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable())
                                                 .Add("UpdateRateRequest", &RatingPopup::UpdateRateRequest)
                                                 .Add("LikeApp", &RatingPopup::LikeApp)
                                                 .Add("ContactUs", &RatingPopup::ContactUs)
                                                 .Add("Rate", &RatingPopup::Rate)
                                                 .Add("DontLike", &RatingPopup::DontLike);
    return &table;
}

} // namespace Game::Shapes
