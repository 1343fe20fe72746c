#pragma once
// The account screens: one view per status (sign-up form, sign-in form, password-reset form,
// registered view), the form checks, the account client's calls and their error lines.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/account/AccountStatus.h"
#include "src/account/RegistrationView.h"

class AccountSettings : public engine::Behaviour {
public:
    using Status = AccountStatus;

    // The term of the error shown last; the error line translates it again on a language change.
    static inline std::string currentErrorTextKey;

    std::vector<engine::Ref<RegistrationView>> views;

    void Awake() override;

    void ResetViews();
    Status CurentStatus() const { return _curentStatus; }
    void SetCurentStatus(Status status);
    void ViewAction(RegistrationView::ActionType type, RegistrationView* view);
    void SignUp(RegistrationView* view);
    void SignIn(RegistrationView* view);
    void ForgotPassword(RegistrationView* view);
    void ShowError(const std::string& key, RegistrationView* view);
    static std::string GetText(const std::string& term);

    // The term a failed call shows; "" for one that shows nothing.
    enum class Call { SignUp, SignIn, ForgotPassword };
    static std::string FailureTerm(Call call, const std::string& reported);
    // The term the checks give a form, or "" when it may be sent.
    static std::string FormCheck(Call call, bool online, const std::string& email, const std::string& password);

    bool isSigningUp() const { return _isSigningUp; }

private:
    void ShowFailure(Call call, const std::string& reported, RegistrationView* view);

    Status _curentStatus = Status::Registration;
    bool _isSigningUp = false;
    bool _isSigningIn = false;
    bool _isResetting = false;
};
