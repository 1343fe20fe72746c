/*
 * Builds the full set of the shapes game's screens and popups in code and registers them as forms.
 * Small helpers make the common parts: labels that follow the language, buttons bound to a method
 * by name, and popups with a backdrop and a panel. Each builder creates a root, adds the form
 * component, then places widgets and stores references to those the component has to reach. Clicks
 * go through method names given as strings, so a renamed method must be changed here too.
 * AddScreenForms at the end ties the builders to their form names.
 */
#include "content/games/shapes/ShapesScreens.h"

#include <string>
#include <vector>

#include "content/banners/ShapesBannerContent.h"
#include "content/games/shapes/ShapesAssets.h"
#include "content/kit/UiKit.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/MethodTable.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "src/shapes/helpers/Constants.h"
#include "src/shapes/ui/components/ExtraGameView.h"
#include "src/shapes/ui/components/PointProgressBar.h"
#include "src/shapes/ui/forms/ExtraGameForm.h"
#include "src/shapes/ui/forms/ScreenForms.h"
#include "src/shapes/ui/popups/AgreementPopups.h"
#include "src/shapes/ui/popups/GameMenuPopups.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"
#include "src/shapes/ui/popups/RatingPopup.h"
#include "src/shapes/ui/popups/SettingsPopups.h"

namespace playroom::content::shapes_content {

namespace {

using namespace Game::Shapes;
using engine::GameObject;
using engine::Transform;

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kBlue{0.23f, 0.56f, 0.96f, 1};
const engine::Color kGreen{0.30f, 0.75f, 0.40f, 1};
const engine::Color kOrange{0.98f, 0.62f, 0.20f, 1};
const engine::Color kInk{0.2f, 0.2f, 0.3f, 1};

// The localized text of a term, the term itself when the table lacks it.
std::string Term(const std::string& theTerm) {
    std::string text = engine::Localization::GetTerm(theTerm);
    return text.empty() ? theTerm : text;
}

// Sets the language by code; the languages popup's buttons call it beside closing the popup.
class LanguageSwitch : public engine::Behaviour {
public:
    void SetLanguage(const std::string& theCode) { engine::Localization::SetLanguage(theCode); }
    const engine::MethodTable* methodTable() const override {
        // The table is built once and shared by all instances. It starts from the base class's
        // table, so the inherited methods stay callable by name beside SetLanguage.
        static const engine::MethodTable table =
            engine::MethodTable(Behaviour::methodTable()).Add("SetLanguage", &LanguageSwitch::SetLanguage);
        return &table;
    }
};

// A text that shows a term in the current language and follows language changes.
class TermText : public engine::Behaviour {
public:
    // The term is kept, not its translation, so that Refresh can look it up again in the new
    // language.
    std::string term;
    engine::Ref<engine::Text> text;
    void OnEnable() override {
        // Refreshing on enable catches a language change that happened while the label was
        // disabled and not subscribed.
        Refresh();
        // Dropping the previous token first leaves one subscription per label, even if OnEnable
        // runs twice in a row.
        engine::Localization::languageChanged().Remove(mToken);
        mToken = engine::Localization::languageChanged().Add([this] { Refresh(); });
    }
    // The handler captures this object, so it must not stay subscribed once the label is disabled.
    void OnDisable() override { engine::Localization::languageChanged().Remove(mToken); }
    void Refresh() {
        // The text is assigned only after the component has been added, so an earlier Refresh has
        // to do nothing.
        if (text) text->SetText(Term(term));
    }

private:
    engine::EventToken mToken = 0;
};

engine::Text* TermLabel(const std::string& name, Transform* parent, const Box& box, const std::string& term, int size,
                        engine::Color colour = kInk) {
    // The label is created with the translated text, so it reads correctly before TermText first
    // refreshes it.
    engine::Text* text = MakeText(name, parent, box, Term(term), size, colour);
    auto* localized = text->gameObject()->AddComponent<TermText>();
    localized->term = term;
    localized->text = text;
    return text;
}

// A button that calls a named method of the target when clicked.
engine::Button* Action(const std::string& name, Transform* parent, const Box& box, const std::string& art,
                       engine::Color colour, engine::Object* target, const std::string& method,
                       engine::MethodArg argument = {}, const std::string& term = {}) {
    // The button is made without a callback or a label of its own; the click goes to the named
    // method, and the label is added below as a TermLabel so that it follows the language.
    engine::Button* button = MakeButton(name, parent, box, art, colour, {});
    button->onClick.AddPersistent(target, method, std::move(argument));
    // An empty term means no label, as for the icon buttons. Otherwise the label covers the whole
    // button, centred.
    if (!term.empty()) TermLabel("Label", button->transform(), {{0.5f, 0.5f}, {0, 0}, box.size}, term, 28, kWhite);
    return button;
}

// Makes the frame the popups share and returns the popup component, so that callers can add
// widgets and fill its fields. T must have the fields assigned below.
template <class T>
T* PopupTemplate(const std::string& name, engine::Vector2 panelSize) {
    GameObject* root = MakeFormRoot(name);
    engine::Image* backdrop = MakeImage("Backdrop", root->transform(), {}, "ui/backdrop", {0, 0, 0, 0.6f});
    // The backdrop is created before the panel, and both are children of the root, which puts the
    // panel after it in the child order.
    Stretch(backdrop->rectTransform());
    // The group sits on the backdrop alone, so fading it leaves the panel's opacity untouched.
    auto* group = backdrop->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* panel = MakeImage("Panel", root->transform(), {{0.5f, 0.5f}, {0, 0}, panelSize}, "ui/panel");
    T* popup = root->AddComponent<T>();
    popup->_fadeScreen = group;
    popup->_content = panel->rectTransform();
    popup->_appearSound = ShapesClip("show");
    return popup;
}

// Works only after PopupTemplate has set _content; widgets parented here move with the panel, not
// with the backdrop.
Transform* PanelOf(PopupForm* popup) { return popup->_content.get(); }

// Anchored to the panel's top right corner and bound to the popup's own Hide.
void CloseButton(PopupForm* popup, const std::string& name = "Close") {
    Action(name, PanelOf(popup), {{1, 1}, {-10, -10}, {80, 80}}, "ui/icon_close", kWhite, popup, "Hide");
}

// Lets the compiler deduce the type from the pointer. Callers name GameObject explicitly where
// they want that exact type.
template <class T>
engine::Ref<T> RefTo(T* object) {
    return engine::Ref<T>(object);
}

// Returns one lasting mixer per channel, so menus built later share it. Every name other than
// "Voice" selects the music slot. The level in db takes effect only when the mixer is created; a
// later call with another value gets the existing mixer unchanged.
engine::AudioMixer* Mixer(const std::string& name, float db) {
    static engine::Ref<engine::AudioMixer> voice, music;
    engine::Ref<engine::AudioMixer>& slot = name == "Voice" ? voice : music;
    if (engine::AudioMixer* kept = slot.get()) return kept;
    auto* mixer = engine::Object::New<engine::AudioMixer>();
    mixer->name = name;
    mixer->ExposeParameter("Volume", db);
    // The mixer has to outlive the scene in which it was first asked for, because the static slot
    // hands it out again later.
    engine::DontDestroyOnLoad(mixer);
    slot = mixer;
    return mixer;
}

// Makes a round button with an icon at 60 percent of its size, for example 54 by 54 in a 90 by 90
// box.
engine::Toggle* SoundToggle(const std::string& name, Transform* parent, const Box& box, const std::string& icon,
                            UI::Forms::MainMenuForm* menu, const std::string& method) {
    engine::Image* image = MakeImage(name, parent, box, "ui/button_round", kOrange);
    MakeImage("Icon", image->transform(), {{0.5f, 0.5f}, {0, 0}, {box.size.x * 0.6f, box.size.y * 0.6f}}, icon, kWhite);
    auto* toggle = image->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetTargetGraphic(image);
    // Bound as a dynamic call, unlike the buttons' fixed arguments, so that the method can be
    // given the toggle's new value.
    toggle->onValueChanged.AddPersistentDynamic(menu, method);
    return toggle;
}

Sarnet::Game::UI::Hero::PointProgressBar* PointBar(const std::string& name, Transform* parent, const Box& box, int points,
                                                  engine::Color colour) {
    engine::RectTransform* bar = MakeRect(name, parent, box);
    // Points are squares as high as the bar, 8 apart. A height of 44 gives a step of 52 and
    // centres at 22, 74 and 126 from the left edge. The bar's width does not limit them, so it
    // must be chosen to fit the number of points.
    const float step = box.size.y + 8;
    for (int i = 0; i < points; ++i)
        MakeImage("Point", bar, {{0, 0.5f}, {box.size.y * 0.5f + step * static_cast<float>(i), 0}, {box.size.y, box.size.y}},
                  "ui/dot", colour);
    // The component is added last, when the points are already children of the bar.
    return bar->gameObject()->AddComponent<Sarnet::Game::UI::Hero::PointProgressBar>();
}

// ---- screens ----

GameObject* MainMenu() {
    // Builds the menu with three level games, the endless game and the sound toggles. The manager,
    // mixers, toggles and score view are stored on the form, whose methods the widgets call.
    GameObject* root = MakeFormRoot("MainMenu");
    auto* menu = root->AddComponent<UI::Forms::MainMenuForm>();
    Transform* t = root->transform();
    MakeImage("Background", t, {}, "ui/backdrop", kBlue)->rectTransform()->SetSizeDelta({4000, 4000});
    TermLabel("Title", t, {{0.5f, 0.86f}, {0, 0}, {900, 100}}, "shapes_title", 64, kWhite);
    // Names and terms are parallel arrays and must keep the same order. The name goes to StartGame
    // as its argument, while the term only selects the label.
    const char* games[] = {Constants::ColorsGameName, Constants::SizesGameName, Constants::NamesGameName};
    const char* terms[] = {"shapes_colors", "shapes_sizes", "shapes_names"};
    for (int i = 0; i < 3; ++i)
        Action(games[i], t, {{0.5f, 0.56f}, {static_cast<float>(i - 1) * 320, 0}, {280, 110}}, "ui/button", kGreen, menu,
               "StartGame", std::string(games[i]), terms[i]);
    // The endless game's tile with its best score.
    engine::Button* extra = Action(Constants::ExtraGameName, t, {{0.5f, 0.3f}, {0, 0}, {420, 120}}, "ui/button", kOrange,
                                   menu, "StartGame", std::string(Constants::ExtraGameName), "shapes_endless");
    // The score view sits on the tile itself, and its row hangs below the tile's lower edge. The
    // row object and the number are stored separately, so the row can be switched as a whole.
    auto* view = extra->gameObject()->AddComponent<UI::Components::ExtraGameView>();
    engine::RectTransform* best = MakeRect("BestScore", extra->transform(), {{0.5f, 0}, {0, -36}, {420, 40}});
    TermLabel("BestLabel", best, {{0, 0.5f}, {150, 0}, {260, 40}}, "shapes_best", 26, kWhite);
    view->mScoreObject = RefTo<GameObject>(best->gameObject());
    view->mScoreText = RefTo(MakeText("Score", best, {{1, 0.5f}, {-80, 0}, {160, 40}}, "0", 28, kWhite));
    menu->mExtraGameView = RefTo(view);
    menu->mGameManager = RefTo(ShapesGameManager());

    Action("Settings", t, {{1, 1}, {-70, -70}, {100, 100}}, "ui/icon_settings", kWhite, menu, "OnSettingsButton");
    Action("Company", t, {{0, 0}, {90, 60}, {140, 70}}, "ui/button", kBlue, menu, "OnCompanyButton", {}, "shapes_company");
    // The initial levels, -1 for voice and -12 for music, count only for mixers that do not exist
    // yet.
    menu->mVoiceMixer = RefTo(Mixer("Voice", -1));
    menu->mMusicMixer = RefTo(Mixer("Music", -12));
    menu->mVoiceToggle = RefTo(SoundToggle("VoiceToggle", t, {{1, 0}, {-190, 70}, {90, 90}}, "ui/icon_play", menu,
                                           "OnSoundToggleValueChanged"));
    menu->mMusicToggle = RefTo(SoundToggle("MusicToggle", t, {{1, 0}, {-80, 70}, {90, 90}}, "ui/icon_download", menu,
                                           "OnMusicToggleValueChanged"));
    // The banner slot is added after the other widgets, so it comes last among the root's
    // children.
    AddShapesBannerSlot(t);
    return root;
}

GameObject* ExtraGameScreen() {
    // The score, lives and forms displays are stored on the form because they change during play;
    // the "Score" caption needs no reference since TermText keeps it current.
    GameObject* root = MakeFormRoot("ExtraGame");
    auto* form = root->AddComponent<UI::Forms::ExtraGameForm>();
    Transform* t = root->transform();
    TermLabel("ScoreLabel", t, {{0, 1}, {110, -40}, {200, 50}}, "shapes_score", 30, kInk);
    form->mScoreText = RefTo(MakeText("Score", t, {{0, 1}, {110, -90}, {200, 60}}, "0", 44, kInk));
    // Three points of size 44 end at 148 within a width of 200. The five points of size 28 below
    // end at 172 within 260.
    form->mHpBar = RefTo(PointBar("Lives", t, {{0.5f, 1}, {-60, -50}, {200, 44}}, 3, {0.9f, 0.2f, 0.3f, 1}));
    form->mFormBar = RefTo(PointBar("Forms", t, {{0.5f, 0}, {-100, 40}, {260, 28}}, 5, kBlue));
    Action("Menu", t, {{1, 1}, {-70, -70}, {100, 100}}, "ui/icon_settings", kWhite, form, "OnSettingsButton");
    return root;
}

GameObject* LevelGameScreen() {
    // The form carries a single button, so the rest of the screen is left to the playing field.
    GameObject* root = MakeFormRoot("MainGame");
    auto* form = root->AddComponent<UI::Forms::MainGameForm>();
    Action("Menu", root->transform(), {{1, 1}, {-70, -70}, {100, 100}}, "ui/icon_settings", kWhite, form, "OnSettingsButton");
    return root;
}

// ---- popups ----

GameObject* ParentalGate() {
    auto* gate = PopupTemplate<ParentalGatePopup>("ParentalGate", {640, 440});
    Transform* panel = PanelOf(gate);
    TermLabel("Ask", panel, {{0.5f, 1}, {0, -60}, {560, 60}}, "shapes_gate_ask", 28);
    gate->_questionText = RefTo(MakeText("Question", panel, {{0.5f, 0.62f}, {0, 0}, {400, 80}}, "10 + 1 =", 52));
    // Pointers to the three answer fields let one loop create the buttons and fill the matching
    // reference.
    engine::Ref<engine::Text>* slots[] = {&gate->_answer1Text, &gate->_answer2Text, &gate->_answer3Text};
    for (int i = 0; i < 3; ++i) {
        // Answers are numbered from 1 for CheckAnswerOf while the slots count from 0: the first
        // button passes 1 and fills _answer1Text.
        engine::Button* button = Action("Answer" + std::to_string(i + 1), panel,
                                        {{0.5f, 0.25f}, {static_cast<float>(i - 1) * 180, 0}, {150, 100}}, "ui/button",
                                        kGreen, gate, "CheckAnswerOf", i + 1);
        *slots[i] = RefTo(MakeText("Label", button->transform(), {{0.5f, 0.5f}, {0, 0}, {150, 100}}, "0", 40, kWhite));
    }
    CloseButton(gate);
    return gate->gameObject();
}

GameObject* Settings() {
    // Four buttons in a column, each bound by name to a method of the popup. The table below pairs
    // the name, method and term of each row.
    auto* popup = PopupTemplate<SettingsPopup>("Settings", {640, 520});
    Transform* panel = PanelOf(popup);
    TermLabel("Title", panel, {{0.5f, 1}, {0, -50}, {560, 60}}, "shapes_settings", 36);
    popup->targetIcon = RefTo(MakeImage("Flag", panel, {{0.5f, 1}, {230, -50}, {60, 40}}, "ui/dot", kBlue));
    const struct {
        const char* name;
        const char* method;
        const char* term;
    } rows[] = {{"Rate", "OnRateButton", "shapes_rate"},
                {"Feedback", "OnFeedbackButton", "shapes_feedback"},
                {"Privacy", "OnPrivacyPolicyButton", "shapes_privacy"},
                {"Language", "OnLanguageButton", "shapes_language"}};
    // Rows lie 95 apart, at 0, -95, -190 and -285, which leaves 15 between buttons 80 high. A
    // fifth row at -380 would leave the panel, as its height of 520 puts the anchor about 395
    // above the lower edge.
    for (int i = 0; i < 4; ++i)
        Action(rows[i].name, panel, {{0.5f, 0.76f}, {0, -static_cast<float>(i) * 95}, {420, 80}}, "ui/button", kBlue, popup,
               rows[i].method, {}, rows[i].term);
    CloseButton(popup);
    return popup->gameObject();
}

GameObject* Languages() {
    auto* popup = PopupTemplate<LanguagesPopup>("Languages", {560, 360});
    Transform* panel = PanelOf(popup);
    TermLabel("Title", panel, {{0.5f, 1}, {0, -50}, {480, 60}}, "shapes_language", 34);
    // The switcher is a separate component on the popup's object, as the target of the clicks that
    // set the language.
    auto* switcher = popup->gameObject()->AddComponent<LanguageSwitch>();
    const struct {
        const char* code;
        const char* label;
    } languages[] = {{"en", "English"}, {"ru", "Русский"}};
    for (int i = 0; i < 2; ++i) {
        engine::Button* button = MakeButton(languages[i].code, panel, {{0.5f, 0.4f}, {i == 0 ? -130.0f : 130.0f, 0}, {220, 90}},
                                            "ui/button", kWhite, {}, {});
        // The language call is added before the popup's OnButton, and both get the same code.
        button->onClick.AddPersistent(switcher, "SetLanguage", std::string(languages[i].code));
        button->onClick.AddPersistent(popup, "OnButton", std::string(languages[i].code));
        // Plain text instead of a TermLabel: each language is written in its own name whatever the
        // current language is.
        MakeText("Label", button->transform(), {{0.5f, 0.5f}, {0, 0}, {220, 90}}, languages[i].label, 30, kInk);
        // Images are stored in the order of the table, so index 0 is "en" and index 1 is "ru".
        popup->_ButtonImages.push_back(RefTo(button->gameObject()->GetComponent<engine::Image>()));
    }
    return popup->gameObject();
}

GameObject* LevelMenu() {
    // Serves starting, replaying and moving on from a level. The level number and the buttons are
    // stored on the popup so that it can adjust them to the situation.
    auto* menu = PopupTemplate<Ui::Popups::MainGameMenuPopup>("MainGameMenu", {700, 460});
    Transform* panel = PanelOf(menu);
    TermLabel("Title", panel, {{0.5f, 1}, {0, -50}, {560, 60}}, "shapes_level", 34);
    menu->mLevelText = RefTo(MakeText("Level", panel, {{0.5f, 0.62f}, {0, 0}, {160, 90}}, "1", 60));
    menu->mPrevLevelButton = RefTo(Action("Prev", panel, {{0.5f, 0.62f}, {-170, 0}, {90, 90}}, "ui/icon_back", kWhite, menu,
                                          "OnPrevLevelButton"));
    menu->mNextLevelButton = RefTo(Action("Next", panel, {{0.5f, 0.62f}, {170, 0}, {90, 90}}, "ui/icon_play", kWhite, menu,
                                          "OnNextLevelButton"));
    // Play, Replay and PlayNext share this box and cover one another, so no more than one of them
    // should be visible at a time. Play and Replay call the same method and differ only in label;
    // PlayNext has its own.
    const Box play{{0.5f, 0.24f}, {90, 0}, {200, 90}};
    menu->mPlayButton = RefTo(Action("Play", panel, play, "ui/button", kGreen, menu, "OnPlayButton", {}, "shapes_play"));
    menu->mReplayButton = RefTo(Action("Replay", panel, play, "ui/button", kGreen, menu, "OnPlayButton", {}, "shapes_replay"));
    menu->mPlayNextButton =
        RefTo(Action("PlayNext", panel, play, "ui/button", kGreen, menu, "OnPlayNextButton", {}, "shapes_next"));
    Action("Home", panel, {{0.5f, 0.24f}, {-150, 0}, {90, 90}}, "ui/icon_home", kWhite, menu, "OnHomeButton");
    // Made directly instead of through CloseButton, which returns nothing, because the popup keeps
    // a reference to this button. EndlessMenu does the same.
    menu->mCloseButton = RefTo(Action("Close", panel, {{1, 1}, {-10, -10}, {80, 80}}, "ui/icon_close", kWhite, menu, "Hide"));
    // The stars view gets a bare rectangle at the panel's top edge; no star images are created
    // here.
    auto* stars = MakeRect("Stars", panel, {{0.5f, 1}, {0, 0}, {300, 60}})->gameObject()->AddComponent<UI::Components::StarsView>();
    menu->_starsView = RefTo(stars);
    return menu->gameObject();
}

GameObject* EndlessMenu() {
    // The endless game has no levels, so this menu shows a score and offers home and restart in
    // place of the level buttons.
    auto* menu = PopupTemplate<Ui::Popups::ExtraGameMenuPopup>("ExtraGameMenu", {640, 440});
    Transform* panel = PanelOf(menu);
    TermLabel("Title", panel, {{0.5f, 1}, {0, -50}, {560, 60}}, "shapes_score", 34);
    menu->mScoreText = RefTo(MakeText("Score", panel, {{0.5f, 0.6f}, {0, 0}, {400, 90}}, "0", 64));
    Action("Home", panel, {{0.5f, 0.24f}, {-110, 0}, {100, 100}}, "ui/icon_home", kWhite, menu, "OnHomeButton");
    Action("Restart", panel, {{0.5f, 0.24f}, {90, 0}, {220, 90}}, "ui/button", kGreen, menu, "OnRestartButton", {},
           "shapes_restart");
    menu->_closeButton = RefTo(Action("Close", panel, {{1, 1}, {-10, -10}, {80, 80}}, "ui/icon_close", kWhite, menu, "Hide"));
    auto* stars = MakeRect("Stars", panel, {{0.5f, 1}, {0, 0}, {300, 60}})->gameObject()->AddComponent<UI::Components::StarsView>();
    menu->_starsView = RefTo(stars);
    return menu->gameObject();
}

GameObject* Rating() {
    auto* popup = PopupTemplate<RatingPopup>("Rating", {640, 440});
    Transform* panel = PanelOf(popup);
    // The two pages fill the same panel, each under its own parent, so a page can be shown or
    // hidden with everything on it.
    engine::RectTransform* ask = MakeFullRect("Ask", panel);
    // The question's text is also stored on the popup, unlike the other labels here, so that its
    // code can reach it.
    popup->_request2Text = RefTo(TermLabel("Question", ask, {{0.5f, 0.7f}, {0, 0}, {560, 120}}, "LikingQuestion", 30));
    // Both answers call LikeApp; the boolean argument tells them apart.
    Action("Yes", ask, {{0.5f, 0.25f}, {-120, 0}, {200, 90}}, "ui/button", kGreen, popup, "LikeApp", true, "shapes_yes");
    Action("No", ask, {{0.5f, 0.25f}, {120, 0}, {200, 90}}, "ui/button", kOrange, popup, "LikeApp", false, "shapes_no");
    engine::RectTransform* contact = MakeFullRect("Contact", panel);
    Action("ContactUs", contact, {{0.5f, 0.3f}, {0, 0}, {300, 90}}, "ui/button", kBlue, popup, "ContactUs", {},
           "shapes_feedback");
    // The order matters to code that picks a page by index: 0 is the question, 1 the contact page.
    // The close button is a child of the panel and so belongs to neither page.
    popup->_views = {RefTo<GameObject>(ask->gameObject()), RefTo<GameObject>(contact->gameObject())};
    CloseButton(popup);
    return popup->gameObject();
}

GameObject* Exit() {
    // Quit is the one action; declining is done with the close button.
    auto* popup = PopupTemplate<ExitPopup>("Exit", {600, 360});
    Transform* panel = PanelOf(popup);
    TermLabel("Question", panel, {{0.5f, 0.68f}, {0, 0}, {520, 100}}, "shapes_exit", 32);
    Action("Quit", panel, {{0.5f, 0.25f}, {0, 0}, {220, 90}}, "ui/button", kOrange, popup, "Quit", {}, "shapes_yes");
    CloseButton(popup);
    return popup->gameObject();
}

GameObject* Agreement() {
    // No close button is added here, unlike in the other popups, so none of its buttons is bound
    // to Hide. The two document buttons and Accept call the popup's own methods.
    auto* popup = PopupTemplate<UI::Popups::AgreementPopup>("Agreement", {700, 460});
    Transform* panel = PanelOf(popup);
    TermLabel("Text", panel, {{0.5f, 0.7f}, {0, 0}, {620, 140}}, "shapes_agreement", 26);
    Action("Terms", panel, {{0.5f, 0.42f}, {-160, 0}, {280, 70}}, "ui/button", kBlue, popup, "OpenTermOfUse", {}, "shapes_terms");
    Action("Privacy", panel, {{0.5f, 0.42f}, {160, 0}, {280, 70}}, "ui/button", kBlue, popup, "OpenPrivacyOfPolicy", {},
           "shapes_privacy");
    Action("Accept", panel, {{0.5f, 0.16f}, {0, 0}, {240, 80}}, "ui/button", kGreen, popup, "OnAcceptButton", {}, "shapes_accept");
    return popup->gameObject();
}

GameObject* ConnectionAlert() {
    auto* popup = PopupTemplate<UI::Popups::ConnectionAlertPopup>("ConnectionAlert", {600, 320});
    // The popup pointer is not needed beyond the frame, so the text goes straight onto its panel.
    TermLabel("Text", PanelOf(popup), {{0.5f, 0.55f}, {0, 0}, {520, 140}}, "no_connection", 30);
    CloseButton(popup);
    return popup->gameObject();
}

// Builds a full-screen page of text for a dialog type T, which must offer a method named "Close".
// It has no panel or fading backdrop, as it does not come from PopupTemplate.
template <class T>
GameObject* TextScreen(const std::string& name, const std::string& term) {
    GameObject* root = MakeFormRoot(name);
    auto* dialog = root->AddComponent<T>();
    MakeImage("Background", root->transform(), {}, "ui/backdrop", kWhite)->rectTransform()->SetSizeDelta({4000, 4000});
    TermLabel("Text", root->transform(), {{0.5f, 0.5f}, {0, 0}, {1000, 520}}, term, 28);
    Action("Close", root->transform(), {{1, 1}, {-70, -70}, {90, 90}}, "ui/icon_close", kInk, dialog, "Close");
    return root;
}

} // namespace

// These two wrappers give code outside this file access to builders that are local to it. Each
// call builds a new object.
engine::GameObject* FullMainMenuTemplate() { return MainMenu(); }
engine::GameObject* ExtraGameScreenTemplate() { return ExtraGameScreen(); }

// The first two forms are built at once and passed as objects. The rest are passed as a name and a
// builder, and that name must equal the one the builder gives its root.
void AddScreenForms() {
    AddForm(MainMenu());
    AddForm(LevelGameScreen());
    AddFormOnce("ExtraGame", ExtraGameScreen);
    AddFormOnce("ParentalGate", ParentalGate);
    AddFormOnce("Settings", Settings);
    AddFormOnce("Languages", Languages);
    AddFormOnce("MainGameMenu", LevelMenu);
    AddFormOnce("ExtraGameMenu", EndlessMenu);
    AddFormOnce("Rating", Rating);
    AddFormOnce("Exit", Exit);
    AddFormOnce("Agreement", Agreement);
    AddFormOnce("ConnectionAlert", ConnectionAlert);
    // The lambdas bind the dialog type, name and term, since AddFormOnce is given builders without
    // arguments.
    AddFormOnce("PrivacyPolicy", [] { return TextScreen<UI::Popups::PrivacyPolicyDialog>("PrivacyPolicy", "privacy_text"); });
    AddFormOnce("TermsOfUse", [] { return TextScreen<UI::Popups::TermsOfUseDialog>("TermsOfUse", "shapes_terms_text"); });
}

} // namespace playroom::content::shapes_content
