/*
 * Handles the answers given in the rate popup: it stores whether the app is liked, leads to the
 * store or to a mail, and sends an event for each choice. Store and mail share RunGated, which
 * hands the action to the parental gate or runs it directly. RateManager does the work outside the
 * popup, hiding the button and opening the store.
 */
#include "src/shell/rate/RatePopup.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/shell/popups/Mail.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/rate/RateManager.h"

void RateView::Show() { gameObject()->SetActive(true); }
void RateView::Hide() { gameObject()->SetActive(false); }

const engine::MethodTable* RateView::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("Show", &RateView::Show).Add("Hide", &RateView::Hide);
    return &table;
}

void RatePopup::Show(Callback onComplete) {
    // RateManager raises this count for its automatic openings only, so openings from the button
    // do not add to it.
    SendEvent(ConstantsQ4::rate_show, EventParams{{"times", Value(UserPreferences::Instance()->rateShowCount())}});
    BasePopup::Show(std::move(onComplete));
}

void RatePopup::LikeApp(bool like) {
    UserPreferences::Instance()->SetlikeApp(like);
    // Hiding takes care of the button on screen now; the stored flag keeps ShowRateBtnInAvailable
    // from bringing it back at the next load.
    if (!like)
        if (RateManager* manager = RateManager::instance.get()) manager->HideRateBtn();
    SendEvent(like ? ConstantsQ4::rate_likeapp : ConstantsQ4::rate_dontlikeapp, {});
}

void RatePopup::RunGated(bool showParentalGate, Callback action) {
    UIController* ui = UIController::instance.get();
    ParentGateNumbers* gate = ui ? ui->parentGateNumber.get() : nullptr;
    if (showParentalGate && gate) {
        // The gate takes over the action here, so callers must not expect it to have run when
        // RunGated returns.
        gate->Show(std::move(action), onClose);
    } else {
        action();
    }
}

void RatePopup::Rate(bool showParentalGate) {
    // The network test comes before the gate: offline, the connection popup is asked for instead
    // and this popup stays open.
    if (!Misc::InternetAvailable()) {
        if (UIController* ui = UIController::instance.get())
            if (BasePopup* connection = ui->connectionPopup.get()) connection->Show();
        return;
    }
    // The action may run after this call has ended, so it receives the popup as an argument rather
    // than capturing it.
    RunGated(showParentalGate, engine::IfAlive(this, [](RatePopup* popup) {
        popup->SendEvent(ConstantsQ4::rate_rateapp, {});
        if (RateManager* manager = RateManager::instance.get()) {
            manager->HideRateBtn();
            manager->GoToStore();
        }
        popup->Hide();
    }));
}

void RatePopup::ContactUs(bool showParentalGate) {
    RunGated(showParentalGate, engine::IfAlive(this, [](RatePopup* popup) {
        popup->SendEvent(ConstantsQ4::rate_writeletter, {});
        Mail::OpenContactUs();
        popup->Hide();
    }));
}

void RatePopup::Close() { Hide(); }

const engine::MethodTable* RatePopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(BasePopup::methodTable())
                                                 .Add("LikeApp", &RatePopup::LikeApp)
                                                 .Add("Rate", &RatePopup::Rate)
                                                 .Add("ContactUs", &RatePopup::ContactUs)
                                                 .Add("Close", &RatePopup::Close);
    return &table;
}
