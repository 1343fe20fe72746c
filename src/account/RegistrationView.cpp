/*
 * Connects one account view to its surroundings: buttons report through ButtonClick to the
 * actionButton callback, which AccountSettings installs, and errors are passed on to an
 * AlertError. Enabling and disabling the view bound its subscription to the account client, so the
 * displayed user id is refreshed only while the view is enabled.
 */
#include "src/account/RegistrationView.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "src/account/AccountManager.h"
#include "src/appstate/UserPreferences.h"
#include "src/shell/buttons/CustomButtonColor.h"

void RegistrationView::Awake() {
    for (auto& button : buttons)
        if (RegistrationViewButton* b = button.get())
            b->action = engine::IfAlive(this, [](RegistrationView* self, ActionType t) { self->ButtonClick(t); });
    // Either field may be absent, as a reset form needs no password.
    for (auto* field : {inputEmail.get(), inputPassword.get()})
        if (field)
            field->onValueChanged.AddListener(
                engine::IfAlive(this, [](RegistrationView* self, const std::string&) { self->ShowError(""); }));
}

void RegistrationView::OnEnable() {
    if (AlertError* alert = alertError.get()) alert->HideErrorFast();
    // Shows the id known now; the subscription below refreshes it when the client reports that it
    // has initialized.
    UpdateTextID();
    if (CommonScripts::AccountManager* client = CommonScripts::AccountManager::instance.get())
        client->OnInitialize.Add(this, &RegistrationView::UpdateTextID);
}

void RegistrationView::OnDisable() {
    // Pairs with the Add in OnEnable, so repeated openings do not pile up handlers.
    if (CommonScripts::AccountManager* client = CommonScripts::AccountManager::instance.get())
        client->OnInitialize.Remove(this, &RegistrationView::UpdateTextID);
}

void RegistrationView::ButtonClick(ActionType type) {
    if (actionButton) actionButton(type, this);
}

void RegistrationView::ShowError(const std::string& text) {
    AlertError* alert = alertError.get();
    if (!alert) return;
    alert->ShowError(text); // an empty text hides
}

void RegistrationView::UpdateTextID() {
    if (engine::Text* id = textID.get()) id->SetText(UserPreferences::Instance()->UserID());
}

engine::RectTransform* RegistrationView::rectTransform() {
    // Looked up on first use and kept. The cast gives null for a plain transform, in which case
    // GetHeight returns 0.
    if (!rectTransform_) rectTransform_ = dynamic_cast<engine::RectTransform*>(transform());
    return rectTransform_.get();
}

float RegistrationView::GetHeight() {
    engine::RectTransform* rect = rectTransform();
    return rect ? rect->rect().height : 0;
}

void RegistrationViewButton::Awake() {
    auto click = engine::IfAlive(this, [](RegistrationViewButton* self) { self->Click(); });
    // The standard button takes precedence; CustomButtonColor is tried only when there is none, so
    // one press gives one click.
    if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener(click);
    else if (auto* custom = gameObject()->GetComponent<CustomButtonColor>()) custom->onClick.AddListener(click);
}

void RegistrationViewButton::Click() {
    // The action is empty until the owning view's Awake has run, and presses before that are
    // ignored.
    if (action) action(type);
}
