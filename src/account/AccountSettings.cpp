/*
 * Drives the account screens: a button press reaches ViewAction, which either starts a request or
 * switches the visible view. Each request follows one path: leave if one of its kind is running,
 * test the typed text with FormCheck, raise the busy flag, call the account client, and clear the
 * flag in the reply callback. A failure becomes a localization term, which ShowError keeps in the
 * static currentErrorTextKey so that AlertError can translate it again later. A view may be gone
 * when a reply arrives, so callbacks fetch it again from a Ref and test for null.
 */
#include "src/account/AccountSettings.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "src/account/AccountManager.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/shell/popups/BasePopup.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/tween/TweenUiSecond.h"

namespace {
// Characters, not bytes: an e-mail or password may hold letters of any script.
size_t CharCount(const std::string& text) {
    // Counts the bytes that start a UTF-8 character. Continuation bytes have the bit form
    // 10xxxxxx, so masking with 0xC0 gives 0x80 and they are skipped: six Cyrillic letters take
    // twelve bytes but count as 6.
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

std::string Text(const engine::Ref<engine::InputField>& field) {
    // A form without this field reads as an empty string, which FormCheck then treats as nothing
    // typed.
    const engine::InputField* f = field.get();
    return f ? f->text() : std::string();
}
} // namespace

// Gives every view the same handler before choosing which one shows. The view passes itself along,
// so one handler serves all forms.
void AccountSettings::Awake() {
    for (auto& view : views)
        if (RegistrationView* v = view.get())
            v->actionButton = engine::IfAlive(this, [](AccountSettings* self, RegistrationView::ActionType type,
                                                       RegistrationView* acting) { self->ViewAction(type, acting); });
    ResetViews();
}

void AccountSettings::ResetViews() {
    // Dropping the term keeps a later language change from bringing back the text of an error that
    // no longer applies.
    currentErrorTextKey.clear();
    SetCurentStatus(UserPreferences::Instance()->isSignedIn() ? Status::Registered : Status::Registration);
}

void AccountSettings::SetCurentStatus(Status status) {
    _curentStatus = status;
    UserPreferences& user = *UserPreferences::Instance();
    for (auto& view : views) {
        RegistrationView* v = view.get();
        if (!v) continue;
        // Exactly the views whose viewType equals the status become active; the rest are
        // deactivated. Activating a view runs its OnEnable, which also clears its error line.
        const bool shown = v->viewType == status;
        v->gameObject()->SetActive(shown);
        // The status can be set without a signed-in user, so the address is filled in only when
        // there is one.
        if (shown && status == Status::Registered && user.isSignedIn())
            if (engine::Text* email = v->textEmail.get()) email->SetText(user.UserEmail());
    }
}

void AccountSettings::ViewAction(RegistrationView::ActionType type, RegistrationView* view) {
    using Type = RegistrationView::ActionType;
    // Switches the view 0.3 seconds after the press. The status is captured by value because this
    // call has returned by then, and IfAlive guards against the screen being destroyed during the
    // delay.
    auto showLater = [this](Status status) {
        TweenUi::Delay(0.3f, engine::IfAlive(this, [status](AccountSettings* self) { self->SetCurentStatus(status); }))
            ->Start();
    };
    switch (type) {
    case Type::Registration: SignUp(view); break;
    case Type::Login: SignIn(view); break;
    case Type::ForgotPassword: ForgotPassword(view); break;
    case Type::ShowRegistration: showLater(Status::Registration); break;
    case Type::ShowLogin: showLater(Status::Login); break;
    case Type::ShowLoginForgotPassword: showLater(Status::ForgotPassword); break;
    }
    if (!view) return;
    // The forms share what was typed.
    for (auto& other : views) {
        // Copies from the acting view to the others, so an address typed for signing in is already
        // there in the password-reset form. Setting the text without notification keeps the other
        // views' onValueChanged listeners, which hide their errors, from running.
        RegistrationView* o = other.get();
        if (!o || o == view) continue;
        if (view->inputEmail && o->inputEmail) o->inputEmail->SetTextWithoutNotify(view->inputEmail->text());
        if (view->inputPassword && o->inputPassword) o->inputPassword->SetTextWithoutNotify(view->inputPassword->text());
    }
}

// The first failing test decides the term, so the order matters: connection, then missing text,
// then address, then password length. An offline user with an empty form is told about the
// connection.
std::string AccountSettings::FormCheck(Call call, bool online, const std::string& email, const std::string& password) {
    if (!online) return "error_login_connection";
    // A reset needs only the address, so this branch returns before the password is looked at.
    if (call == Call::ForgotPassword) {
        if (email.empty()) return "error_empty_password_or_password";
        if (!CommonScripts::AccountManager::IsValidEmail(email)) return "error_notvalid_email";
        return "";
    }
    if (email.empty() || password.empty()) return "error_empty_email_and_password";
    // Only sign-up limits the address to 32 characters; signing in with a longer one is still
    // possible.
    if (call == Call::SignUp && CharCount(email) > 32) return "error_email_is_invalid";
    if (!CommonScripts::AccountManager::IsValidEmail(email)) return "error_notvalid_email";
    // Passwords of 6 to 32 characters pass, both ends included.
    if (CharCount(password) < 6) return "error_password_should_be_at_least";
    if (CharCount(password) > 32) return "error_password_should_be_at_most";
    return "";
}

// Searches for the markers anywhere in the reported text, so extra text around them does no harm.
// Anything unrecognised goes to the UIController for translation, or is returned unchanged when
// there is no controller.
std::string AccountSettings::FailureTerm(Call call, const std::string& reported) {
    if (reported.find("connection_error") != std::string::npos) return "error_login_connection";
    if (call == Call::SignIn && reported.find("-32005") != std::string::npos) return "";
    if (reported.find("error_request_time_out") != std::string::npos) return "error_request_time_out";
    UIController* controller = UIController::instance.get();
    return controller ? controller->TranslateErrorKey(reported) : reported;
}

void AccountSettings::ShowFailure(Call call, const std::string& reported, RegistrationView* view) {
    const std::string term = FailureTerm(call, reported);
    // FailureTerm returns an empty term for this code too, so without this exit the fallback below
    // would show the unknown-account error.
    if (call == Call::SignIn && reported.find("-32005") != std::string::npos) return; // swallowed by design
    // A failure without a text of its own still tells the parent that it did not work.
    ShowError(term.empty() ? "error_account_unknown" : term, view);
}

void AccountSettings::SignUp(RegistrationView* view) {
    if (_isSigningUp || !view) return;
    const std::string email = Text(view->inputEmail), password = Text(view->inputPassword);
    if (const std::string term = FormCheck(Call::SignUp, Misc::InternetAvailable(), email, password); !term.empty()) {
        ShowError(term, view);
        return;
    }
    CommonScripts::AccountManager* client = CommonScripts::AccountManager::instance.get();
    if (!client) {
        ShowError("error_login_connection", view);
        return;
    }
    // Raised only after every early return above, since from here on only the callback lowers it.
    // Raising it sooner would leave the form blocked after a failed check.
    _isSigningUp = true;
    engine::Ref<RegistrationView> acting(view);
    client->SignUp(email, password, engine::IfAlive(this, [acting](AccountSettings* self, const std::string& message,
                                                                   bool success) {
        // Cleared before the outcome is looked at, so success and failure both allow another
        // attempt.
        self->_isSigningUp = false;
        if (success) {
            self->ResetViews();
            if (RegistrationView* v = acting.get()) v->ShowError("");
        } else {
            self->ShowFailure(Call::SignUp, message, acting.get());
        }
    }));
}

void AccountSettings::SignIn(RegistrationView* view) {
    if (_isSigningIn || !view) return;
    const std::string email = Text(view->inputEmail), password = Text(view->inputPassword);
    if (const std::string term = FormCheck(Call::SignIn, Misc::InternetAvailable(), email, password); !term.empty()) {
        ShowError(term, view);
        return;
    }
    CommonScripts::AccountManager* client = CommonScripts::AccountManager::instance.get();
    if (!client) {
        ShowError("error_login_connection", view);
        return;
    }
    // Sign-in has its own flag, so a running sign-up or reset does not hold it back.
    _isSigningIn = true;
    engine::Ref<RegistrationView> acting(view);
    client->SignIn(email, password, engine::IfAlive(this, [acting](AccountSettings* self, const std::string& message,
                                                                   bool success) {
        self->_isSigningIn = false;
        if (success) {
            self->ResetViews();
            if (RegistrationView* v = acting.get()) v->ShowError("");
        } else {
            self->ShowFailure(Call::SignIn, message, acting.get());
        }
    }));
}

void AccountSettings::ForgotPassword(RegistrationView* view) {
    if (_isResetting || !view) return;
    const std::string email = Text(view->inputEmail);
    // The empty password is never examined for this call.
    if (const std::string term = FormCheck(Call::ForgotPassword, Misc::InternetAvailable(), email, "");
        !term.empty()) {
        ShowError(term, view);
        return;
    }
    CommonScripts::AccountManager* client = CommonScripts::AccountManager::instance.get();
    if (!client) {
        ShowError("error_login_connection", view);
        return;
    }
    _isResetting = true;
    engine::Ref<RegistrationView> acting(view);
    client->ForgotPassword(email, engine::IfAlive(this, [acting](AccountSettings* self, const std::string& message,
                                                                 bool success) {
        self->_isResetting = false;
        if (!success) {
            self->ShowFailure(Call::ForgotPassword, message, acting.get());
            return;
        }
        // The form stays in place behind the notice, so its old error is hidden first.
        if (RegistrationView* v = acting.get()) v->ShowError("");
        UIController* controller = UIController::instance.get();
        BasePopup* notice = controller ? controller->restorePasswordMessage.get() : nullptr;
        if (!notice) {
            self->SetCurentStatus(Status::Login);
            return;
        }
        // The sign-in form appears once the notice calls back. Without a notice the branch above
        // switches at once, so the user is not left on the reset form.
        notice->Show(engine::IfAlive(self, [](AccountSettings* me) { me->SetCurentStatus(Status::Login); }));
    }));
}

void AccountSettings::ShowError(const std::string& key, RegistrationView* view) {
    // The term is stored even without a view, and before the text is shown, because AlertError
    // translates from this value.
    currentErrorTextKey = key;
    if (!view) return;
    view->ShowError(key.empty() ? std::string() : GetText(key));
}

std::string AccountSettings::GetText(const std::string& term) { return engine::Localization::GetTerm(term); }
