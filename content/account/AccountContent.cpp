/*
 * Builds the account popup, the notice after a password reset and the menu banner from UI kit
 * parts, and wires up the components that run them. AddAccountAndBanner is the entry: it makes
 * sure an account client exists, keeps the popup in module state, gives the controller its error
 * terms and notice, and builds the banner. ShowAccountScreen and AccountPopup read that same
 * state, so they find a popup only after the entry has run. Inside the popup, forms are built
 * switched off under a holder that is itself off, and the holder is turned on once its settings
 * component has the views.
 */
#include "content/account/AccountContent.h"

#include "content/kit/Art.h"
#include "content/kit/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "src/account/AccountManager.h"
#include "src/account/AccountSettings.h"
#include "src/account/AlertError.h"
#include "src/account/RegistrationView.h"
#include "src/banners/BannerLoader.h"
#include "src/banners/LoadImageFromCache.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"

namespace playroom::content {

namespace {
using engine::GameObject;
using Type = RegistrationView::ActionType;

const engine::Color kBlue{0.25f, 0.55f, 0.9f, 1};
const engine::Color kGreen{0.3f, 0.72f, 0.4f, 1};
const engine::Color kGrey{0.55f, 0.57f, 0.65f, 1};
const engine::Color kInk{0.2f, 0.2f, 0.3f, 1};

// Kept as a Ref and not a raw pointer, because module state is not tied to the canvas that owns
// the popup. Readers go through get() and must expect null.
struct Parts {
    engine::Ref<BasePopup> accountPopup;
};
Parts& Scene() { return engine::ModuleState<Parts>::Get(); }

// Builds the background, the typed text and the hint, then ties them to one InputField. Both texts
// use the same 490-wide box inside the 520-wide background, so the hint sits exactly where typing
// will appear, with 15 units free on each side.
engine::InputField* MakeField(const std::string& name, engine::Transform* parent, float y, const std::string& hint,
                              bool password) {
    engine::Image* back = MakeImage(name, parent, {{0.5f, 0.5f}, {0, y}, {520, 70}}, "ui/button", {0.9f, 0.92f, 0.97f, 1});
    auto* field = back->gameObject()->AddComponent<engine::InputField>();
    field->SetTargetGraphic(back);
    field->characterLimit = 64;
    if (password) field->contentType = engine::InputField::ContentType::Password;
    engine::Text* text = MakeText("Text", back->transform(), {{0.5f, 0.5f}, {0, 0}, {490, 60}}, "", 28, kInk,
                                  engine::TextAnchor::MiddleLeft);
    field->SetTextComponent(text);
    engine::Text* placeholder = MakeText("Placeholder", back->transform(), {{0.5f, 0.5f}, {0, 0}, {490, 60}}, hint, 28,
                                         {0.6f, 0.6f, 0.68f, 1}, engine::TextAnchor::MiddleLeft);
    field->SetPlaceholder(placeholder);
    return field;
}

// The button gets no click handler of its own. What it stands for is carried by the type on its
// RegistrationViewButton, and the form has to add the returned component to its view's list of
// buttons.
RegistrationViewButton* MakeViewButton(const std::string& name, engine::Transform* parent, const Box& box,
                                       engine::Color colour, const std::string& label, Type type, int fontSize = 30) {
    engine::Button* button = MakeButton(name, parent, box, "ui/button", colour, nullptr);
    MakeText("Label", button->transform(), {{0.5f, 0.5f}, {0, 0}, box.size}, label, fontSize, {1, 1, 1, 1});
    GameObject* object = button->gameObject();
    auto* viewButton = object->AddComponent<RegistrationViewButton>();
    viewButton->type = type;
    return viewButton;
}

// A form: heading, fields, the hint that an error replaces, the action and the switch buttons.
RegistrationView* MakeForm(engine::Transform* panel, AccountStatus status) {
    const bool withPassword = status != AccountStatus::ForgotPassword;
    // The status is used as an index here and in the headings, actions and action types below, so
    // Registration, Login and ForgotPassword must have the values 0, 1 and 2. Index 1, for
    // instance, gives SignInView, account_sign_in, account_sign_in_button and Type::Login.
    // Registered has no entry in these arrays and must not be passed in.
    const char* names[] = {"SignUpView", "SignInView", "ResetView"};
    engine::RectTransform* root = MakeFullRect(names[static_cast<int>(status)], panel);
    GameObject* object = root->gameObject();
    // Switched off from the start, because all the views fill the same panel and would otherwise
    // be drawn over one another.
    object->SetActive(false);
    const char* headings[] = {"account_sign_up", "account_sign_in", "account_forgot"};
    MakeText("Heading", root, {{0.5f, 1}, {0, -130}, {600, 50}}, headings[static_cast<int>(status)], 32, kInk);

    engine::InputField* email = MakeField("Email", root, 120, "account_email", false);
    // The reset form asks for the email alone, so this stays null there and the view's
    // inputPassword is left unset further down.
    engine::InputField* password = withPassword ? MakeField("Password", root, 35, "account_password", true) : nullptr;

    // The hint and the error share a line: the error fades in over the hint.
    engine::RectTransform* line = MakeRect("ErrorLine", root, {{0.5f, 0.5f}, {0, -35}, {600, 50}});
    engine::Text* hint = MakeText("Hint", line, {{0.5f, 0.5f}, {0, 0}, {600, 50}},
                                  withPassword ? "account_password_hint" : "account_reset_hint", 22, kGrey);
    auto* hintGroup = hint->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Text* error = MakeText("Error", line, {{0.5f, 0.5f}, {0, 0}, {600, 50}}, "", 24, {0.85f, 0.2f, 0.2f, 1});
    auto* errorGroup = error->gameObject()->AddComponent<engine::CanvasGroup>();
    // Zero alpha and an inactive object leave only the hint visible at first. AlertError receives
    // both groups, one to hide and one to show, so the two texts need separate CanvasGroups.
    errorGroup->alpha = 0;
    error->gameObject()->SetActive(false);
    auto* alert = line->gameObject()->AddComponent<AlertError>();
    alert->errorText = error;
    alert->hideInError = {hintGroup};
    alert->showInErrors = {errorGroup};

    std::vector<engine::Ref<RegistrationViewButton>> buttons;
    const char* actions[] = {"account_sign_up_button", "account_sign_in_button", "account_send"};
    const Type actionTypes[] = {Type::Registration, Type::Login, Type::ForgotPassword};
    buttons.emplace_back(MakeViewButton("Action", root, {{0.5f, 0.5f}, {0, -110}, {360, 80}}, kGreen,
                                        actions[static_cast<int>(status)], actionTypes[static_cast<int>(status)]));
    // Each form leads to the others it needs: sign-up to sign-in, sign-in to sign-up and reset,
    // and reset back to sign-in through the default case. A new status would also land in that
    // default.
    switch (status) {
    case AccountStatus::Registration:
        buttons.emplace_back(MakeViewButton("ToSignIn", root, {{0.5f, 0.5f}, {0, -205}, {420, 60}}, kBlue,
                                            "account_have_account", Type::ShowLogin, 24));
        break;
    case AccountStatus::Login:
        // Two buttons share this row: 260 wide and centred at -140 and 140, they cover -270 to -10
        // and 10 to 270, which leaves a gap of 20.
        buttons.emplace_back(MakeViewButton("ToSignUp", root, {{0.5f, 0.5f}, {-140, -205}, {260, 60}}, kBlue,
                                            "account_no_account", Type::ShowRegistration, 24));
        buttons.emplace_back(MakeViewButton("ToReset", root, {{0.5f, 0.5f}, {140, -205}, {260, 60}}, kGrey,
                                            "account_forgot_link", Type::ShowLoginForgotPassword, 24));
        break;
    default:
        buttons.emplace_back(MakeViewButton("ToSignIn", root, {{0.5f, 0.5f}, {0, -205}, {420, 60}}, kBlue,
                                            "account_back_to_sign_in", Type::ShowLogin, 24));
        break;
    }
    auto* view = object->AddComponent<RegistrationView>();
    view->viewType = status;
    view->alertError = alert;
    view->inputEmail = email;
    if (password) view->inputPassword = password;
    view->buttons = buttons;
    return view;
}

// Uses the same RegistrationView type as the forms but sets only the two texts, which start empty
// for the view to fill. Its inputs, alert and buttons stay unset, so code that handles all views
// alike has to allow for that.
RegistrationView* MakeRegisteredView(engine::Transform* panel) {
    engine::RectTransform* root = MakeFullRect("RegisteredView", panel);
    GameObject* object = root->gameObject();
    object->SetActive(false);
    MakeText("Heading", root, {{0.5f, 1}, {0, -130}, {600, 50}}, "account_signed_in", 32, kInk);
    auto* view = object->AddComponent<RegistrationView>();
    view->viewType = AccountStatus::Registered;
    view->textEmail = MakeText("Email", root, {{0.5f, 0.5f}, {0, 60}, {600, 60}}, "", 34, kBlue);
    MakeText("IdLabel", root, {{0.5f, 0.5f}, {0, -30}, {600, 40}}, "user_id", 24, kGrey);
    view->textID = MakeText("Id", root, {{0.5f, 0.5f}, {0, -75}, {600, 50}}, "", 28, kInk);
    return view;
}

BasePopup* MakeAccountPopup(engine::Transform* canvas) {
    auto* popup = MakePopup<BasePopup>("AccountPopup", canvas, {760, 620});
    engine::Transform* panel = popup->content.get();
    MakeText("Title", panel, {{0.5f, 1}, {0, -60}, {600, 70}}, "account_title", 42, kInk);
    // The click handler captures this Ref by value and tests it before use, so it does not depend
    // on the local popup pointer, which ends with this function.
    engine::Ref<BasePopup> ref(popup);
    engine::Button* close = MakeButton("Close", panel, {{1, 1}, {-50, -50}, {70, 70}}, "ui/button_round", kGrey, [ref] {
        if (BasePopup* p = ref.get()) p->Hide();
    });
    MakeImage("Icon", close->transform(), {{0.5f, 0.5f}, {0, 0}, {40, 40}}, "ui/icon_close", {1, 1, 1, 1});

    engine::RectTransform* holder = MakeFullRect("Views", panel);
    GameObject* screens = holder->gameObject();
    // The holder is off while AccountSettings is added and given its views, and on again
    // afterwards, so whatever the component does on becoming active finds a full list. Turning the
    // holder on shows no form by itself, since each view is still switched off.
    screens->SetActive(false);
    std::vector<engine::Ref<RegistrationView>> views{MakeForm(holder, AccountStatus::Registration),
                                                     MakeForm(holder, AccountStatus::Login),
                                                     MakeForm(holder, AccountStatus::ForgotPassword),
                                                     MakeRegisteredView(holder)};
    auto* settings = screens->AddComponent<AccountSettings>();
    settings->views = views;
    screens->SetActive(true);
    return popup;
}

BasePopup* MakeResetNotice(engine::Transform* canvas) {
    auto* popup = MakePopup<BasePopup>("RestorePasswordMessage", canvas, {620, 360});
    engine::Transform* panel = popup->content.get();
    MakeText("Text", panel, {{0.5f, 0.5f}, {0, 50}, {540, 160}}, "account_reset_sent", 30, kInk);
    engine::Ref<BasePopup> ref(popup);
    MakeButton("Ok", panel, {{0.5f, 0.5f}, {0, -100}, {240, 80}}, "ui/button", kGreen,
               [ref] {
                   if (BasePopup* p = ref.get()) p->Hide();
               },
               "ok");
    return popup;
}

// The gate may be null, when the menu has no controller; it is passed on to the view as it is.
void MakeMenuBanner(ParentGateNumbers* gate) {
    engine::Canvas* canvas = MakeCanvas("BannerCanvas", 6);
    engine::Image* frameImage =
        MakeImage("Banner", canvas->transform(), {{0, 0}, {220, 95}, {380, 140}}, "ui/button", {1, 1, 1, 0.95f});
    auto* frame = frameImage->gameObject()->AddComponent<engine::Button>();
    frame->SetTargetGraphic(frameImage);
    // The 360 by 120 picture lies inside the 380 by 140 frame and leaves a 10-unit border. Frame
    // and picture each have their own Button, and the view is handed both.
    engine::RectTransform* pictureRect = MakeRect("Picture", frameImage->transform(), {{0.5f, 0.5f}, {0, 0}, {360, 120}});
    auto* picture = pictureRect->gameObject()->AddComponent<engine::RawImage>();
    auto* pictureButton = pictureRect->gameObject()->AddComponent<engine::Button>();
    pictureButton->SetTargetGraphic(picture);
    frameImage->gameObject()->SetActive(false); // shown once a picture is there

    // The view and the loader sit beside the frame, not under it. The frame has just been switched
    // off, and components beneath it would be inactive too, so nothing could load the picture that
    // brings it back.
    GameObject* holder = GameObject::Create("MenuBanner", canvas->transform());
    auto* view = holder->AddComponent<LoadImageFromCache>();
    view->rawImage = picture;
    view->image = pictureButton;
    view->banner = frame;
    view->parentalGate = gate;
    auto* loader = holder->AddComponent<BannerLoader>();
    loader->banner = view;
}
} // namespace

// `ui` may be null: the popup and the banner are still built, but no error terms are added, no
// reset notice is made and the banner gets no gate.
void AddAccountAndBanner(engine::Transform* popupCanvas, UIController* ui) {
    // One client for the whole run: it registers and fetches once, not at every menu visit.
    if (!CommonScripts::AccountManager::instance) {
        GameObject* client = GameObject::Create("AccountManager");
        // The client has to outlive the menu scene for the instance test above to find it on the
        // next visit.
        engine::DontDestroyOnLoad(client);
        client->AddComponent<CommonScripts::AccountManager>();
    }
    Scene().accountPopup = MakeAccountPopup(popupCanvas);
    if (ui) {
        // The account server's texts, most specific first: the first text that begins a reply wins.
        const std::vector<ErrorTerm> terms{{"email has no account", "error_account_no_such"},
                                           {"email is not a valid", "error_notvalid_email"},
                                           {"new_email is not a valid", "error_notvalid_email"},
                                           {"email", "error_account_taken"},
                                           {"new_email", "error_account_taken"},
                                           {"password must be at least", "error_password_should_be_at_least"},
                                           {"new_password must be at least", "error_password_should_be_at_least"},
                                           {"password must be at most", "error_password_should_be_at_most"},
                                           {"new_password must be at most", "error_password_should_be_at_most"},
                                           {"password is wrong", "error_login_wrong"},
                                           {"401", "error_login_wrong"}};
        // Appended, so terms already in the list are tried before these. Order matters within the
        // list as well: a reply starting "email is not a valid" also starts with "email", and
        // would be reported as a taken account if the shorter term came first.
        ui->errorTerms.insert(ui->errorTerms.end(), terms.begin(), terms.end());
    }
    // A notice that the controller already has is kept; one is built only to fill an empty slot.
    if (ui && !ui->restorePasswordMessage) ui->restorePasswordMessage = MakeResetNotice(popupCanvas);
    MakeMenuBanner(ui ? ui->parentGateNumber.get() : nullptr);
}

void ShowAccountScreen() {
    if (BasePopup* popup = Scene().accountPopup.get()) popup->Show();
}

BasePopup* AccountPopup() { return Scene().accountPopup.get(); }

} // namespace playroom::content
