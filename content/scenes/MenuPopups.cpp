/*
 * Builds the menu's dialogs in code: each maker creates a popup or canvas, fills its panel with
 * texts, images and buttons, hands the popup the parts it works with and returns it. Buttons are
 * wired in two ways. Persistent calls name a method of their target as a string, so renaming that
 * method means changing the string too; the others are lambdas that test the object they act on
 * before calling it. Several makers switch an object off while they add and fill its components,
 * then on again, and that order must stay.
 */
#include "content/scenes/MenuPopups.h"

#include "content/catalogue/GameCatalogue.h"
#include "content/account/AccountContent.h"
#include "content/kit/Art.h"
#include "content/kit/SceneKit.h"
#include "content/kit/UiKit.h"
#include "content/scenes/MenuButtons.h"
#include "content/scenes/PlayroomContent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"
#include "src/shell/buttons/CustomButtonColor.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/screen/TextAdaptation.h"
#include "src/shell/scrollview/CustomScrollRect.h"

namespace playroom::content {

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kGrey{0.5f, 0.5f, 0.6f, 1};
constexpr Color kRed{0.93f, 0.30f, 0.26f, 1};
constexpr Color kGreen{0.2f, 0.7f, 0.3f, 1};
constexpr Color kBlue{0.32f, 0.55f, 0.85f, 1};

// A label that the catalogue doesn't know gives white, so the caller still gets a usable tint.
Color GameColour(const std::string& label) {
    const games::GameEntry* game = games::FindGame(label);
    return game ? ToColor(game->colour) : Color{1, 1, 1, 1};
}

// The cross in a popup's top right corner.
template <class T>
void MakeCloseButton(T* popup, engine::Transform* panel, const char* method = "Hide") {
    engine::Button* close = MakeButton("Close", panel, {{1, 1}, {-20, -20}, {80, 80}}, "ui/icon_close", kGrey, nullptr);
    // The method goes by name, so the popup's type must have one called that. Most popups use the
    // default, while the parental gate passes "HideFromClose" and the rate popup "Close".
    close->onClick.AddPersistent(popup, method);
    AddPressFeedback(close);
}

// Builds the face's two-state graph on the first call and hands the same one to later callers. If
// the kept reference has gone empty, the graph is built afresh.
engine::AnimatorController* SadFaceController() {
    static engine::Ref<engine::AnimatorController> kept;
    if (engine::AnimatorController* c = kept.get()) return c;
    auto* controller = engine::Object::New<engine::AnimatorController>();
    controller->parameters.push_back({"Sad", engine::AnimatorControllerParameterType::Bool});
    engine::AnimatorControllerLayer layer;
    engine::AnimatorState calm;
    calm.name = "Calm";
    calm.loop = true;
    engine::AnimatorState sad;
    sad.name = "Sad";
    sad.loop = true;
    layer.states = {calm, sad};
    engine::AnimatorTransition toSad;
    toSad.from = "Calm";
    toSad.to = "Sad";
    // The parameter and the target state are both called "Sad" but are separate things: the bool
    // being true is what moves the face from Calm to the Sad state.
    toSad.conditions.push_back({engine::AnimatorConditionMode::If, "Sad", 0});
    layer.transitions = {toSad};
    controller->layers.push_back(layer);
    // The graph belongs to no scene object, so it is marked to outlive scene loads; otherwise the
    // kept reference could lose it between two visits to the menu.
    engine::DontDestroyOnLoad(controller);
    kept = controller;
    return controller;
}

} // namespace

BasePopup* MakeMessagePopup(const std::string& name, engine::Transform* canvas, const std::string& message) {
    auto* popup = MakePopup<BasePopup>(name, canvas);
    engine::Transform* panel = popup->content.get();
    // A box reads as anchor, offset, size: this text sits at the middle of the panel's width and
    // 62% of the way up, in an area of 560 by 200.
    MakeText("Message", panel, {{0.5f, 0.62f}, {0, 0}, {560, 200}}, message, 36);
    engine::Button* ok = MakeButton("Ok", panel, {{0.5f, 0.2f}, {0, 0}, {260, 96}}, "ui/button", {0.2f, 0.6f, 0.95f, 1},
                                    nullptr, "ok");
    ok->onClick.AddPersistent(popup, "Hide");
    AddPressFeedback(ok);
    return popup;
}

// The lower part of the panel has two faces in the same place: the size text with the download
// button, and the progress group. The popup is given the button's object and the group's object
// separately, so that each can be shown without the other.
DownloadPopup* MakeDownloadPopup(engine::Transform* canvas) {
    auto* popup = MakePopup<DownloadPopup>("DownloadPopup", canvas, {720, 520});
    engine::Transform* panel = popup->content.get();
    popup->backgroundImage = MakeImage("Preview", panel, {{0.5f, 0.62f}, {0, 0}, {440, 330}}, "");
    popup->downloadText.downloadText = MakeText("Size", panel, {{0.5f, 0.17f}, {-130, 0}, {300, 60}}, "", 30);
    popup->downloadText.localizedString = "download_size";
    // The listener is stored on a button and may be called much later, so it holds a reference it
    // can test and not the bare pointer.
    engine::Ref<DownloadPopup> ref(popup);
    engine::Button* download = MakeButton("Download", panel, {{0.5f, 0.15f}, {150, 0}, {260, 96}}, "ui/button", kGreen,
                                          [ref] {
                                              if (DownloadPopup* p = ref.get()) p->Download();
                                          },
                                          "download");
    AddPressFeedback(download);
    popup->downloadButton = download->gameObject();
    engine::RectTransform* progress = MakeRect("Progress", panel, {{0.5f, 0.15f}, {0, 0}, {560, 90}});
    popup->progressGo = progress->gameObject();
    popup->progressText = MakeText("Percent", progress, {{0.5f, 0.75f}, {0, 0}, {300, 50}}, "0%", 30);
    auto* sliderBack = MakeImage("Bar", progress, {{0.5f, 0.25f}, {0, 0}, {520, 28}}, "ui/button", {0.85f, 0.87f, 0.92f, 1});
    auto* slider = sliderBack->gameObject()->AddComponent<engine::Slider>();
    engine::Image* fill = MakeImage("Fill", sliderBack->transform(), {}, "ui/button", kGreen);
    // Both anchors start on the bar's left edge and span its full height, and the size delta of
    // zero adds nothing, so the fill begins with no width. The slider then widens it by moving the
    // anchors with its value; any size delta would show as extra green at 0%.
    fill->rectTransform()->SetAnchorMin({0, 0});
    fill->rectTransform()->SetAnchorMax({0, 1});
    fill->rectTransform()->SetSizeDelta({0, 0});
    slider->SetFillRect(fill->rectTransform());
    popup->progressSlider = slider;
    // Busy dots while the download runs.
    MakePreloader(progress, {{0.5f, 0.75f}, {200, 0}, {120, 30}});
    // Switched off only after the bar, the percentage and the dots are all in place, so the popup
    // first appears with the download button and no progress.
    progress->gameObject()->SetActive(false);
    MakeCloseButton(popup, panel);
    return popup;
}

// Makes the sum's text and three answer buttons but leaves their words blank, since the gate
// object is given the question and answer texts to fill. A tap passes the button's own label to
// CheckAnswer, so an answer is judged by the text it shows and not by the button's index.
ParentGateNumbers* MakeParentGate(engine::Transform* canvas) {
    auto* gate = MakePopup<ParentGateNumbers>("ParentGate", canvas, {1160, 440});
    engine::Transform* panel = gate->content.get();
    MakeText("Ask", panel, {{0.5f, 0.9f}, {0, 0}, {700, 60}}, "parent_gate_question", 30);
    gate->_questionText = MakeText("Question", panel, {{0.5f, 0.68f}, {0, 0}, {600, 100}}, "", 64);
    for (int i = 0; i < 3; ++i) {
        engine::Button* button = MakeButton("Answer" + std::to_string(i), panel, {{0.5f, 0.28f}, {0, 0}, {200, 110}},
                                            "ui/button", {0.98f, 0.66f, 0.16f, 1}, nullptr);
        // The label is made by hand, not through MakeButton, because its pointer is needed twice:
        // in the tap listener and in the gate's list of answers.
        engine::Text* label =
            MakeText("Label", button->transform(), {{0.5f, 0.5f}, {0, 0}, {200, 110}}, "", 52, {1, 1, 1, 1});
        engine::Ref<ParentGateNumbers> ref(gate);
        engine::Ref<engine::Text> labelRef(label);
        button->onClick.AddListener([ref, labelRef] {
            if (ParentGateNumbers* g = ref.get()) g->CheckAnswer(labelRef.get());
        });
        AddPressFeedback(button);
        // The list follows the order of creation, so entry 0 is the label of Answer0.
        gate->_answerTexts.emplace_back(label);
    }
    MakeCloseButton(gate, panel, "HideFromClose");
    return gate;
}

ExitPopup* MakeExitPopup(engine::Transform* canvas) {
    auto* popup = MakePopup<ExitPopup>("ExitPopup", canvas);
    engine::Transform* panel = popup->content.get();
    MakeText("Question", panel, {{0.5f, 0.72f}, {0, 0}, {560, 100}}, "exit_question", 40);
    // A sad face while the child thinks about leaving.
    engine::Image* face = MakeImage("SadFace", panel, {{0.5f, 0.47f}, {0, 0}, {90, 90}}, "minigames/disc", {1, 0.8f, 0.3f, 1});
    GameObject* faceObject = face->gameObject();
    // Off until the animator has its controller, so that ExitAnimation doesn't start on an
    // animator with no "Sad" parameter to set.
    faceObject->SetActive(false);
    faceObject->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(SadFaceController());
    faceObject->AddComponent<ExitAnimation>();
    faceObject->SetActive(true);
    engine::Button* yes =
        MakeButton("Yes", panel, {{0.5f, 0.18f}, {-140, 0}, {240, 96}}, "ui/button", kRed, nullptr, "yes");
    yes->onClick.AddPersistent(popup, "Quit");
    AddPressFeedback(yes);
    engine::Button* no = MakeButton("No", panel, {{0.5f, 0.18f}, {140, 0}, {240, 96}}, "ui/button", kGreen, nullptr, "no");
    no->onClick.AddPersistent(popup, "Hide");
    AddPressFeedback(no);
    return popup;
}

// Lays out one button for each game that isn't included in the app, in two columns filled from
// left to right and top to bottom. The list is read once, when the popup is built.
DeletePopup* MakeDeletePopup(engine::Transform* canvas) {
    auto* popup = MakePopup<DeletePopup>("DeletePopup", canvas, {760, 600});
    engine::Transform* panel = popup->content.get();
    MakeText("Title", panel, {{0.5f, 0.9f}, {0, 0}, {700, 70}}, "delete_content", 36);
    int row = 0;
    for (const GameInfo& game : Games()) {
        // Skipped before the counter moves on, so an included game leaves no hole in the grid.
        if (game.included) continue;
        const float x = (row % 2 == 0) ? -175.0f : 175.0f;
        // The counter counts buttons, not lines, and the whole-number division puts two on each
        // line: buttons 0 and 1 get 0.74, 2 and 3 get 0.58, 4 and 5 get 0.42. On a panel 600 high
        // a step of 0.16 is 96 units, which leaves 16 between buttons 80 high.
        const float y = 0.74f - 0.16f * static_cast<float>(row / 2);
        // The listener keeps its own copy of this string, so it doesn't depend on the game list
        // after the popup is built. The asset master is looked up at the tap, and without one the
        // tap does nothing.
        std::string label = game.label;
        engine::Button* button =
            MakeButton("Delete_" + label, panel, {{0.5f, y}, {x, 0}, {320, 80}}, "ui/button", GameColour(label),
                       [label] {
                           if (AssetMaster* master = AssetMaster::Instance.get()) master->DeleteAsset({label});
                       },
                       "game_" + label);
        AddPressFeedback(button);
        ++row;
    }
    MakeCloseButton(popup, panel);
    return popup;
}

// Each entry holds the object's name, the text term, the colour and the action, and the order here
// is the order on screen. The list's height is worked out from the number of entries, so a new one
// needs no layout change. The account entry ignores the popup it is given and opens a screen of
// its own.
std::vector<SettingsRow> SettingsRows() {
    return {
        {"Delete", "delete_content", kRed, [](SettingsPopup& p) { p.ShowDeletePopup(); }},
        {"Privacy", "privacy_policy", kBlue, [](SettingsPopup& p) { p.PrivacyPolicyClicked(); }},
        {"Terms", "terms_of_use", kBlue, [](SettingsPopup& p) { p.TermsClicked(); }},
        {"Contact", "contact_us", kGreen, [](SettingsPopup& p) { p.SendEmail(); }},
        {"Account", "account_title", kBlue, [](SettingsPopup&) { ShowAccountScreen(); }},
    };
}

SettingsPopup* MakeSettingsPopup(engine::Transform* canvas) {
    constexpr float kRowHeight = 90, kRowGap = 24, kViewHeight = 330;
    auto* popup = MakePopup<SettingsPopup>("SettingsPopup", canvas, {720, 540});
    // Settings lead to the store, the web pages, mail and deletes: the parental gate comes first.
    popup->canShowParentalGateBeforeShow = true;
    engine::Transform* panel = popup->content.get();
    MakeText("Title", panel, {{0.5f, 0.9f}, {0, 0}, {600, 80}}, "settings", 44);

    // The list: a masked view through which the column of rows is dragged up and down.
    engine::Image* viewImage = MakeImage("List", panel, {{0.5f, 0.43f}, {0, 0}, {560, kViewHeight}}, "ui/button",
                                         {0.94f, 0.95f, 0.98f, 1});
    GameObject* view = viewImage->gameObject();
    view->AddComponent<engine::Mask>()->showMaskGraphic = true;
    // Kept off while the scroll view is put together, so that it first runs with its content and
    // direction already set.
    view->SetActive(false);
    auto* scroll = view->AddComponent<CustomScrollRect>();
    const std::vector<SettingsRow> rows = SettingsRows();
    // One gap on top, then a row and a gap for each entry: five rows give 24 + 5 * 114 = 594, more
    // than the 330 of the view, so the column has to scroll.
    const float height = kRowGap + static_cast<float>(rows.size()) * (kRowHeight + kRowGap);
    engine::RectTransform* column = MakeRect("Rows", view->transform(), {{0.5f, 1}, {0, 0}, {560, height}});
    // With the pivot on the top edge, the column hangs down from the top of the view, so the first
    // row is the one seen at the start whatever the height.
    column->SetPivot({0.5f, 1});
    column->SetAnchoredPosition({0, 0});
    engine::Ref<SettingsPopup> ref(popup);
    // Rows are placed by their centres, measured down from the column's top: -24 - 45 = -69 for
    // the first, then 114 lower each time to -525 for the fifth. Its lower edge at -570 leaves the
    // closing gap of 24.
    float y = -kRowGap - kRowHeight / 2;
    for (const SettingsRow& row : rows) {
        engine::Image* image = MakeImage(row.name, column, {{0.5f, 1}, {0, y}, {460, kRowHeight}}, "ui/button", row.colour);
        MakeText("Label", image->transform(), {{0.5f, 0.5f}, {0, 0}, {460, kRowHeight}}, row.term, 30, {1, 1, 1, 1});
        // This component carries its own tint, click sound and tap event, which is why the rows
        // don't go through MakeButton and AddPressFeedback like the other buttons here.
        auto* press = image->gameObject()->AddComponent<CustomButtonColor>();
        CustomButtonColor::ButtonImage tint;
        tint.image = image;
        tint.colorNormal = row.colour;
        tint.colorPressed = row.colour * 0.75f;
        // The multiplication scales alpha as well, so it is put back to 1; without this a pressed
        // row would turn partly see-through as well as darker.
        tint.colorPressed.a = 1;
        press->images = {tint};
        press->clickSound = Art::Clip("sounds/click");
        // Copied out because the row belongs to a local list that is gone by the time anyone taps.
        auto onTap = row.onTap;
        press->onClick.AddListener([ref, onTap] {
            if (SettingsPopup* p = ref.get()) onTap(*p);
        });
        y -= kRowHeight + kRowGap;
    }
    scroll->SetContent(column);
    scroll->SetHorizontal(false);
    scroll->m_DisableIfFits = true;
    view->SetActive(true);
    popup->scroll = scroll;
    MakeCloseButton(popup, panel);
    return popup;
}

// Stacks three pages in the same rectangle and shows one at a time. Answering the question records
// the reply on the popup and swaps the question for the store page or the letter page.
RatePopup* MakeRatePopup(engine::Transform* canvas) {
    auto* popup = MakePopup<RatePopup>("RatePopup", canvas, {720, 480});
    engine::Transform* panel = popup->content.get();
    MakeImage("Star", panel, {{0.5f, 0.8f}, {0, 0}, {110, 110}}, "minigames/star", {1, 0.8f, 0.2f, 1});

    // Three pages: the question, then the store for a yes or a letter for a no.
    auto page = [&](const std::string& name) {
        engine::RectTransform* rect = MakeRect(name, panel, {{0.5f, 0.4f}, {0, 0}, {700, 300}});
        return rect->gameObject()->AddComponent<RateView>();
    };
    RateView* question = page("Question");
    RateView* store = page("Store");
    RateView* letter = page("Letter");
    MakeText("Text", question->transform(), {{0.5f, 0.7f}, {0, 0}, {640, 90}}, "rate_us", 38);
    engine::Button* yes =
        MakeButton("Yes", question->transform(), {{0.5f, 0.25f}, {-140, 0}, {240, 96}}, "ui/button", kGreen, nullptr, "yes");
    // Three calls share one tap: the popup is told the answer, then the question goes and the next
    // page comes. The "No" button mirrors this with false and the letter page.
    yes->onClick.AddPersistent(popup, "LikeApp", true);
    yes->onClick.AddPersistent(question, "Hide");
    yes->onClick.AddPersistent(store, "Show");
    AddPressFeedback(yes);
    engine::Button* no =
        MakeButton("No", question->transform(), {{0.5f, 0.25f}, {140, 0}, {240, 96}}, "ui/button", kRed, nullptr, "no");
    no->onClick.AddPersistent(popup, "LikeApp", false);
    no->onClick.AddPersistent(question, "Hide");
    no->onClick.AddPersistent(letter, "Show");
    AddPressFeedback(no);

    engine::Text* storeText = MakeText("Text", store->transform(), {{0.5f, 0.7f}, {0, 0}, {640, 110}}, "", 32);
    storeText->gameObject()->AddComponent<SwitchTextAppStore>()->_text = storeText;
    // Leaving for the store or for mail is for grown-ups: both pass the parental gate.
    engine::Button* rate =
        MakeButton("Rate", store->transform(), {{0.5f, 0.25f}, {0, 0}, {320, 96}}, "ui/button", kGreen, nullptr, "rate_app");
    rate->onClick.AddPersistent(popup, "Rate", true);
    AddPressFeedback(rate);
    MakeText("Text", letter->transform(), {{0.5f, 0.7f}, {0, 0}, {640, 110}}, "rate_write_us_question", 32);
    engine::Button* write = MakeButton("Write", letter->transform(), {{0.5f, 0.25f}, {0, 0}, {320, 96}}, "ui/button",
                                       kBlue, nullptr, "contact_us");
    write->onClick.AddPersistent(popup, "ContactUs", true);
    AddPressFeedback(write);
    // The two follow-up pages are switched off only once they are filled, which leaves the
    // question as the one page showing.
    store->gameObject()->SetActive(false);
    letter->gameObject()->SetActive(false);
    popup->startView = question;

    // Each time it closes, the popup starts again at the question.
    engine::Ref<RateView> q(question), s(store), l(letter);
    // It doesn't track which page was open: both follow-up pages are hidden and the question is
    // shown, which covers closing from any of the three.
    popup->onClose = [q, s, l] {
        if (RateView* v = s.get()) v->Hide();
        if (RateView* v = l.get()) v->Hide();
        if (RateView* v = q.get()) v->Show();
    };
    MakeCloseButton(popup, panel, "Close");
    return popup;
}

// Builds the notice on a canvas of its own, not through MakePopup, so the backdrop, panel and fade
// are made by hand. Backdrop alpha and panel scale both start at zero, so nothing is seen until
// they are raised. The object stays off until the notice has its fade, content and both offline
// texts.
PrivacyPolicyAlert* MakePrivacyNotice() {
    // Below the popups' canvas, so that the parental gate shows over the notice.
    engine::Canvas* canvas = MakeCanvas("PrivacyNotice", 8);
    GameObject* root = canvas->gameObject();
    engine::Image* backdrop = MakeImage("Backdrop", canvas->transform(), {}, "ui/backdrop", {0, 0, 0, 0.7f});
    Stretch(backdrop->rectTransform());
    auto* fade = backdrop->gameObject()->AddComponent<engine::CanvasGroup>();
    fade->alpha = 0;
    engine::Image* panel = MakeImage("Panel", canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {820, 520}}, "ui/panel");
    engine::RectTransform* content = panel->rectTransform();
    content->SetLocalScale({0, 0, 0});
    root->SetActive(false);
    auto* notice = root->AddComponent<PrivacyPolicyAlert>();
    notice->fade = fade;
    notice->content = content;
    MakeText("Title", content, {{0.5f, 0.86f}, {0, 0}, {760, 70}}, "privacy_title", 40);
    MakeText("Text", content, {{0.5f, 0.6f}, {0, 0}, {740, 170}}, "privacy_notice_text", 28);
    // The links leave the app (or show the texts offline): grown-ups only, past the gate.
    engine::Ref<PrivacyPolicyAlert> ref(notice);
    // Turns one of the notice's methods into a tap listener that asks the parental gate first. The
    // gate is looked up at the tap, so it needn't exist when the notice is built; if there is
    // none, the tap ends there and the link stays shut. The method runs from the gate's first
    // callback, and the second is left null.
    auto gated = [ref](void (PrivacyPolicyAlert::*open)()) {
        return [ref, open] {
            UIController* ui = UIController::instance.get();
            ParentGateNumbers* gate = ui ? ui->parentGateNumber.get() : nullptr;
            if (!gate) return;
            gate->Show([ref, open] {
                if (PrivacyPolicyAlert* n = ref.get()) (n->*open)();
            }, nullptr);
        };
    };
    engine::Button* terms = MakeButton("TermsLink", content, {{0.5f, 0.36f}, {-190, 0}, {340, 76}}, "ui/button", kBlue,
                                       gated(&PrivacyPolicyAlert::OpenTermOfUse), "terms_of_use");
    AddPressFeedback(terms);
    engine::Button* privacy = MakeButton("PrivacyLink", content, {{0.5f, 0.36f}, {190, 0}, {340, 76}}, "ui/button",
                                         kBlue, gated(&PrivacyPolicyAlert::OpenPrivacyOfPolicy), "privacy_policy");
    AddPressFeedback(privacy);
    engine::Button* accept =
        MakeButton("Accept", content, {{0.5f, 0.13f}, {0, 0}, {360, 90}}, "ui/button", kGreen, nullptr, "privacy_accept");
    accept->onClick.AddPersistent(notice, "SavePrefs");
    AddPressFeedback(accept);

    // The in-app texts shown when there is no connection for the web pages.
    auto offlineText = [&](const std::string& name, const std::string& term) {
        // Made after the main panel under the same canvas, so it is drawn over the panel when
        // shown. Both texts close through the notice's HideContent, not by hiding themselves.
        engine::Image* view = MakeImage(name, canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {900, 600}}, "ui/panel");
        MakeText("Text", view->transform(), {{0.5f, 0.55f}, {0, 0}, {820, 460}}, term, 26);
        engine::Button* close = MakeButton("Close", view->transform(), {{1, 1}, {-20, -20}, {80, 80}}, "ui/icon_close",
                                           kGrey, nullptr);
        close->onClick.AddPersistent(notice, "HideContent");
        AddPressFeedback(close);
        view->gameObject()->SetActive(false);
        return view->gameObject();
    };
    notice->termOfUseView = offlineText("TermsText", "terms_text");
    notice->privacyPolicyView = offlineText("PrivacyText", "privacy_text");
    // Must come last: switching the root on sooner would let the notice run before the views above
    // are assigned.
    root->SetActive(true);
    return notice;
}

} // namespace playroom::content
