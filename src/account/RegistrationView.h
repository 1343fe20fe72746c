#pragma once
// One view of the account screens (a form or the registered view) and its buttons. Typing in a
// field hides the view's error; enabling the view hides it at once and shows the user id, which
// follows the account client's start-up while the view is open.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/account/AccountStatus.h"
#include "src/account/AlertError.h"

class RegistrationViewButton;

class RegistrationView : public engine::Behaviour {
public:
    enum class ActionType { Registration = 0, Login = 1, ForgotPassword = 2, ShowRegistration = 3, ShowLogin = 4,
                            ShowLoginForgotPassword = 5 };

    engine::Ref<AlertError> alertError;
    AccountStatus viewType = AccountStatus::Registration;
    engine::Ref<engine::InputField> inputEmail;
    engine::Ref<engine::InputField> inputPassword;
    engine::Ref<engine::Text> textID;
    engine::Ref<engine::Text> textEmail;
    std::vector<engine::Ref<RegistrationViewButton>> buttons;
    std::function<void(ActionType, RegistrationView*)> actionButton;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ButtonClick(ActionType type);
    void ShowError(const std::string& text);
    void UpdateTextID();
    float GetHeight();
    engine::RectTransform* rectTransform();

private:
    engine::Ref<engine::RectTransform> rectTransform_;
};

class RegistrationViewButton : public engine::Behaviour {
public:
    RegistrationView::ActionType type = RegistrationView::ActionType::Registration;
    std::function<void(RegistrationView::ActionType)> action;

    void Awake() override;
    void Click();
};
