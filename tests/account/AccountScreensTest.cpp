// The account screens: form checks, result terms, the error line, views and the client's calls.
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "src/account/AccountSettings.h"
#include "src/account/AlertError.h"
#include "src/account/RegistrationView.h"
#include "src/shell/popups/UIController.h"
#include "tests/account/AccountFixture.h"

using namespace account_test;
using Call = AccountSettings::Call;
using Type = RegistrationView::ActionType;
using engine::GameObject;

namespace {

// Tests the account forms on two levels: first AccountSettings' static checks as plain tables,
// then four views wired to a started client and the fixture's endpoint. In the second part a test
// fills input fields and calls ButtonClick, which reaches AccountSettings::ViewAction through a
// callback. It then steps the runtime until the current status, the error line or the endpoint's
// list of calls can be compared. Fades and view switches take runtime seconds, so the step lengths
// are chosen to land just before and just after each change.
TEST(AccountForms, ChecksInOrder) {
    // Twenty letters plus the twelve characters of "@example.com" make 32, the longest e-mail
    // sign-up takes here; one more letter in front makes 33, the first length it refuses.
    const std::string email32 = std::string(20, 'a') + "@example.com"; // 32 characters
    const std::string email33 = "b" + email32;
    ASSERT_EQ(email32.size(), 32u);
    struct Case {
        Call call;
        bool online;
        std::string email, password, term;
    };
    // The first row is offline and also has empty fields, yet expects the connection term, so the
    // connection has to be checked before the fields. For passwords the limits are inclusive: 6
    // and 32 characters pass, 5 and 33 fail. An empty term means the form may be sent.
    const Case cases[] = {
        {Call::SignUp, false, "", "", "error_login_connection"},
        {Call::SignIn, false, "a@bc.de", "secret", "error_login_connection"},
        {Call::ForgotPassword, false, "a@bc.de", "", "error_login_connection"},
        {Call::SignUp, true, "", "secret", "error_empty_email_and_password"},
        {Call::SignIn, true, "a@bc.de", "", "error_empty_email_and_password"},
        {Call::ForgotPassword, true, "", "", "error_empty_password_or_password"},
        {Call::SignUp, true, email33, "secret", "error_email_is_invalid"},
        {Call::SignIn, true, email33, "secret", ""}, // no length limit: on to the validity check, which passes
        {Call::SignUp, true, email32, "secret", ""},
        {Call::SignUp, true, "not-an-email", "secret", "error_notvalid_email"},
        {Call::SignIn, true, "not-an-email", "secret", "error_notvalid_email"},
        {Call::ForgotPassword, true, "not-an-email", "", "error_notvalid_email"},
        {Call::SignUp, true, "a@bc.de", "12345", "error_password_should_be_at_least"},
        {Call::SignIn, true, "a@bc.de", "12345", "error_password_should_be_at_least"},
        {Call::SignUp, true, "a@bc.de", "123456", ""},
        {Call::SignUp, true, "a@bc.de", std::string(32, 'x'), ""},
        {Call::SignUp, true, "a@bc.de", std::string(33, 'x'), "error_password_should_be_at_most"},
        {Call::SignIn, true, "a@bc.de", std::string(33, 'x'), "error_password_should_be_at_most"},
        {Call::SignUp, true, "a@bc.de", "пароль", ""}, // six letters, twelve bytes
        {Call::ForgotPassword, true, "a@bc.de", "", ""},
    };
    for (const Case& c : cases) {
        // The trace leaves out the call, so the sign-up and sign-in rows with the same text print
        // alike.
        SCOPED_TRACE(c.email + " / " + c.password);
        EXPECT_EQ(AccountSettings::FormCheck(c.call, c.online, c.email, c.password), c.term);
    }
}

TEST(AccountForms, FailureTerms) {
    struct Case {
        Call call;
        std::string reported, term;
    };
    // The connection text is recognised even inside a longer message, as "x connection_error"
    // shows. The code -32005 gives an empty term for sign-in only; sign-up gets it back unchanged,
    // like other text that has no match.
    const Case cases[] = {
        {Call::SignUp, "connection_error", "error_login_connection"},
        {Call::SignIn, "x connection_error", "error_login_connection"},
        {Call::SignIn, "-32005", ""},
        {Call::SignUp, "-32005", "-32005"},
        {Call::ForgotPassword, "error_request_time_out", "error_request_time_out"},
        {Call::SignIn, "email is taken", "email is taken"}, // no error table in this scene
    };
    for (const Case& c : cases) EXPECT_EQ(AccountSettings::FailureTerm(c.call, c.reported), c.term) << c.reported;
}

// Each term has a different text in the two languages, so a language switch is visible in the
// error line.
const char* kTerms = R"({"languages": [{"code": "en", "name": "English"}, {"code": "ru", "name": "Russian"}],
  "terms": {"error_notvalid_email": {"en": "Check the e-mail", "ru": "Проверьте почту"},
            "error_login_connection": {"en": "No connection", "ru": "Нет связи"},
            "error_email_taken": {"en": "Taken", "ru": "Занято"}}})";

// Builds the account screens by hand on top of the account fixture, with a started client, a term
// table and a UIController in place before the first view exists.
class AccountScreensTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        client = Launch();
        // ASSERT_TRUE leaves SetUp at once if the client never starts, and GoogleTest then skips
        // the test body, so the null view pointers are not used.
        ASSERT_TRUE(RunUntil([&] { return client->initialized(); }));
        ASSERT_TRUE(engine::Localization::LoadTableText(kTerms));
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* ui = GameObject::Create("UI")->AddComponent<UIController>();
        // Maps a server message about the e-mail to a term of the table above. Without this pair
        // the message would come back as it is, as in the last row of FailureTerms.
        ui->errorTerms.push_back({"email", "error_email_taken"});
        BuildScreens();
    }

    // With form set, the view gets an error line and input fields; without it, only the two texts
    // that show the id and the e-mail.
    RegistrationView* MakeView(GameObject* parent, AccountStatus status, bool form) {
        GameObject* object = GameObject::CreateWith<engine::RectTransform>("View", parent->transform());
        // The object is inactive while its fields are assigned, so it cannot become active half
        // built.
        object->SetActive(false);
        auto* view = object->AddComponent<RegistrationView>();
        view->viewType = status;
        if (form) {
            GameObject* line = GameObject::Create("Error", object->transform());
            auto* alert = line->AddComponent<AlertError>();
            alert->errorText = line->AddComponent<engine::Text>();
            // The hint and the "Shown" group work against each other: once an error is fully shown
            // the hint's alpha is 0 and the other's is 1.
            alert->hideInError.emplace_back(GameObject::Create("Hint", object->transform())->AddComponent<engine::CanvasGroup>());
            GameObject* shown = GameObject::Create("Shown", line->transform());
            shown->SetActive(false);
            alert->showInErrors.emplace_back(shown->AddComponent<engine::CanvasGroup>());
            view->alertError = alert;
            view->inputEmail = GameObject::Create("Email", object->transform())->AddComponent<engine::InputField>();
            // A password reset needs only the e-mail, so inputPassword stays null on that view and
            // users of the field must check for it.
            if (status != AccountStatus::ForgotPassword)
                view->inputPassword = GameObject::Create("Password", object->transform())->AddComponent<engine::InputField>();
        }
        view->textID = GameObject::Create("Id", object->transform())->AddComponent<engine::Text>();
        view->textEmail = GameObject::Create("Mail", object->transform())->AddComponent<engine::Text>();
        return view;
    }
    void BuildScreens() {
        GameObject* screen = GameObject::Create("Account");
        // The parent is switched on only after the views list is filled, so AccountSettings finds
        // its views when it becomes active.
        screen->SetActive(false);
        signUp = MakeView(screen, AccountStatus::Registration, true);
        login = MakeView(screen, AccountStatus::Login, true);
        forgot = MakeView(screen, AccountStatus::ForgotPassword, true);
        registered = MakeView(screen, AccountStatus::Registered, false);
        screens = screen->AddComponent<AccountSettings>();
        screens->views = {signUp, login, forgot, registered};
        screen->SetActive(true);
        // Puts the screens in their starting state, with the registration view as the current one.
        screens->ResetViews();
        // Stands in for the scene's button wiring: without this callback ButtonClick would not
        // reach ViewAction. The acting view is passed along with the action.
        for (RegistrationView* v : {signUp, login, forgot, registered})
            v->actionButton = [this](Type t, RegistrationView* acting) { screens->ViewAction(t, acting); };
    }
    // SetText notifies the field's listeners as typing does, so filling a field also hides a shown
    // error and passes the text on to the other forms.
    void Fill(RegistrationView* view, const std::string& email, const std::string& password) {
        view->inputEmail->SetText(email);
        if (view->inputPassword) view->inputPassword->SetText(password);
    }
    std::string ErrorText(RegistrationView* view) { return view->alertError->errorText->text(); }
    // The flag flips at the end of a fade, not at its start: this is still false halfway through
    // the fade-in and still true halfway through the fade-out.
    bool ErrorShown(RegistrationView* view) { return !view->alertError->hiden; }

    AccountManager* client = nullptr;
    AccountSettings* screens = nullptr;
    RegistrationView *signUp = nullptr, *login = nullptr, *forgot = nullptr, *registered = nullptr;
};

TEST_F(AccountScreensTest, ADoubleTapSignsUpOnceAndShowsTheRegisteredView) {
    EXPECT_EQ(screens->CurentStatus(), AccountStatus::Registration);
    EXPECT_TRUE(signUp->gameObject()->activeSelf());
    EXPECT_FALSE(registered->gameObject()->activeSelf());
    Fill(signUp, "parent@example.com", "secret-pass");
    signUp->ButtonClick(Type::Registration);
    // No frame is stepped between the clicks, so the second one meets a sign-up that is still
    // running and has to be dropped.
    signUp->ButtonClick(Type::Registration);
    EXPECT_TRUE(screens->isSigningUp());
    ASSERT_TRUE(RunUntil([&] { return !screens->isSigningUp(); }));
    // The client is left to settle before the calls are counted, so a late second registration
    // would be seen too.
    ASSERT_TRUE(Settle(client));
    const auto methods = endpoint->Methods();
    EXPECT_EQ(std::count(methods.begin(), methods.end(), "user/register"), 1);
    EXPECT_EQ(screens->CurentStatus(), AccountStatus::Registered);
    EXPECT_TRUE(registered->gameObject()->activeSelf());
    EXPECT_FALSE(signUp->gameObject()->activeSelf());
    EXPECT_EQ(registered->textEmail->text(), "parent@example.com");
    EXPECT_EQ(registered->textID->text(), User().UserID());
}

TEST_F(AccountScreensTest, ErrorLineFadesInTranslatesAgainAndFadesOutWhenTyping) {
    Fill(signUp, "not-an-email", "secret-pass");
    signUp->ButtonClick(Type::Registration);
    EXPECT_EQ(AccountSettings::currentErrorTextKey, "error_notvalid_email");
    EXPECT_EQ(ErrorText(signUp), "Check the e-mail");
    runtime->StepSeconds(0.1f);
    EXPECT_FALSE(ErrorShown(signUp)); // still fading in
    // 0.1 s and 0.15 s add up to the quarter second the fade takes, so the line counts as shown
    // only after this step.
    runtime->StepSeconds(0.15f);
    EXPECT_TRUE(ErrorShown(signUp));
    EXPECT_FLOAT_EQ(signUp->alertError->showInErrors[0]->alpha, 1);
    EXPECT_FLOAT_EQ(signUp->alertError->hideInError[0]->alpha, 0);
    // The six calls were made before the click; this number has to change if the client's start-up
    // makes more or fewer.
    EXPECT_EQ(endpoint->Methods().size(), 6u); // nothing was sent

    // The line is translated again from its stored key, so no new click is needed.
    engine::Localization::SetLanguage("ru");
    EXPECT_EQ(ErrorText(signUp), "Проверьте почту");

    // A new error while one shows is not shown.
    signUp->inputEmail->SetTextWithoutNotify("");
    // The field was emptied without notifying, because SetText would start the fade-out. The click
    // now fails for a different reason, the empty e-mail, but the first error keeps its place.
    signUp->ButtonClick(Type::Registration);
    EXPECT_EQ(ErrorText(signUp), "Проверьте почту");

    signUp->inputEmail->SetText("p"); // typing hides it over a quarter second
    // The fade-out takes 0.25 s: after 0.2 s the line still counts as shown, and after 0.3 s it is
    // hidden and its group is inactive.
    runtime->StepSeconds(0.2f);
    EXPECT_FALSE(signUp->alertError->hiden);
    runtime->StepSeconds(0.1f);
    EXPECT_TRUE(signUp->alertError->hiden);
    EXPECT_FALSE(signUp->alertError->showInErrors[0]->gameObject()->activeSelf());
    engine::Localization::SetLanguage("en");
    EXPECT_EQ(ErrorText(signUp), "Проверьте почту"); // hidden: left as it was
}

TEST_F(AccountScreensTest, ServerErrorsShowTheirTermAndFormsShareWhatWasTyped) {
    // The account is created directly through the client and then logged out, so the form's own
    // attempt below meets an e-mail that is already in use.
    ASSERT_TRUE(SignUp(client, "taken@example.com", "secret-pass").ok);
    client->Logout(nullptr);
    ASSERT_TRUE(Settle(client));
    screens->ResetViews();
    Fill(signUp, "taken@example.com", "other-pass");
    signUp->ButtonClick(Type::Registration);
    ASSERT_TRUE(RunUntil([&] { return !screens->isSigningUp(); }));
    // The key comes from the pair added in SetUp, which turns the server's message into a term.
    EXPECT_EQ(AccountSettings::currentErrorTextKey, "error_email_taken");
    EXPECT_EQ(ErrorText(signUp), "Taken");
    EXPECT_EQ(login->inputEmail->text(), "taken@example.com");
    EXPECT_EQ(login->inputPassword->text(), "other-pass");
    EXPECT_EQ(forgot->inputEmail->text(), "taken@example.com");

    // The switch buttons change the view after 0.3 s; sign-in then works with the shared fields.
    signUp->ButtonClick(Type::ShowLogin);
    // 0.2 s is short of the 0.3 s delay and the next step brings it to 0.35 s, so the view must
    // change between the two checks.
    runtime->StepSeconds(0.2f);
    EXPECT_EQ(screens->CurentStatus(), AccountStatus::Registration);
    runtime->StepSeconds(0.15f);
    EXPECT_EQ(screens->CurentStatus(), AccountStatus::Login);
    // Each form has its own error line, so the sign-up error does not follow the user to the login
    // form.
    EXPECT_FALSE(ErrorShown(login));
    // Only the password is replaced, since the shared one is wrong for this account; the e-mail is
    // the one typed on the sign-up form.
    login->inputPassword->SetText("secret-pass");
    login->ButtonClick(Type::Login);
    ASSERT_TRUE(RunUntil([&] { return screens->CurentStatus() == AccountStatus::Registered; }));
    EXPECT_EQ(registered->textEmail->text(), "taken@example.com");
}

TEST_F(AccountScreensTest, APasswordResetLeadsToTheLoginForm) {
    ASSERT_TRUE(SignUp(client, "parent@example.com", "secret-pass").ok);
    screens->SetCurentStatus(AccountStatus::ForgotPassword);
    // The empty password is ignored here, because this view has no password field.
    Fill(forgot, "parent@example.com", "");
    forgot->ButtonClick(Type::ForgotPassword);
    ASSERT_TRUE(RunUntil([&] { return screens->CurentStatus() == AccountStatus::Login; }));
    EXPECT_EQ(endpoint->forgotPasswordRequests(), 1);
}

TEST_F(AccountScreensTest, OfflineFormsSayThereIsNoConnection) {
    // The network goes away only after SetUp, which waits for a client that has started.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Fill(signUp, "parent@example.com", "secret-pass");
    signUp->ButtonClick(Type::Registration);
    EXPECT_EQ(ErrorText(signUp), "No connection");
    // The form is refused within the click itself, so no sign-up is left running.
    EXPECT_FALSE(screens->isSigningUp());
}

TEST_F(AccountScreensTest, TheUserIdFollowsTheClientsStartUp) {
    // A view opened before the client finished: its id changes when start-up ends.
    registered->textID->SetText("");
    screens->SetCurentStatus(AccountStatus::Registered);
    // Overwrites whatever opening the view wrote, so only the handler of OnInitialize can bring
    // the right id back.
    registered->textID->SetText("old");
    // Raised by hand and checked without stepping a frame, so the view has to update inside the
    // event.
    client->OnInitialize.Raise();
    EXPECT_EQ(registered->textID->text(), User().UserID());
}

} // namespace
