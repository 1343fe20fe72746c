/*
 * Runs the popups of the shapes game against a small set of hand-built templates. Tests open a
 * popup by template name, step engine time through its fade and slide, then press its buttons by
 * calling the handlers directly. What happened is read from the form manager (which popups exist),
 * the popups container (which ones the back key can reach), the event system (whether input is on)
 * and the popup's own fields. The parental gate is also run over several random seeds, and the
 * rule for the level menu's buttons is checked as a plain function without the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/DevicePlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/framework/core/IoC.h"
#include "src/framework/ui/FormManager.h"
#include "src/shapes/settings/Config.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "src/shapes/ui/popups/AgreementPopups.h"
#include "src/shapes/ui/popups/GameMenuPopups.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"
#include "src/shapes/ui/popups/PopupForm.h"
#include "src/shapes/ui/popups/SettingsPopups.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes;
using Game::Shapes::Engine::Common::IoC;
using Game::Shapes::Engine::UI::FormManager;
using Game::Shapes::Engine::UI::FormSettings;
using Game::Shapes::Ui::Popups::ComputeLevelMenuButtons;
using Game::Shapes::Ui::Popups::ExtraGameMenuPopup;
using Game::Shapes::Ui::Popups::ExtraGameMenuResult;
using Game::Shapes::Ui::Popups::GameMenuResult;
using Game::Shapes::Ui::Popups::LevelMenuButtons;
using Game::Shapes::Ui::Popups::MainGameMenuPopup;

// Every test gets one template per popup class, plus a second plain one so that two popups can be
// open together. The template list is filled before the form manager is asked for, and tests then
// refer to templates by the names given here.
class PopupsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        IoC::Init();
        // Kept in a field because popups switch it off while they move; its enabled() flag is how
        // the tests see whether input is taken.
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject::Create("Popups")->AddComponent<PopupsContainer>();
        settings = engine::Object::New<FormSettings>();
        AddTemplate<PopupForm>("Plain");
        AddTemplate<PopupForm>("Other");
        AddTemplate<SettingsPopup>("Settings");
        AddTemplate<LanguagesPopup>("Languages");
        gateTemplate = AddTemplate<ParentalGatePopup>("ParentalGate");
        auto* gateTemplateObject = gateTemplate->gameObject();
        // The loop walks over the addresses of the gate's own fields, so each new Text is written
        // straight into the template. Without them the quiz would have nowhere to show its
        // question and answers.
        for (auto* text : {&gateTemplate->_questionText, &gateTemplate->_answer1Text, &gateTemplate->_answer2Text,
                           &gateTemplate->_answer3Text}) {
            auto* t = engine::GameObject::CreateWith<engine::RectTransform>("Text", gateTemplateObject->transform());
            *text = engine::Ref<engine::Text>(t->AddComponent<engine::Text>());
        }
        levelMenuTemplate = AddTemplate<MainGameMenuPopup>("MainGameMenu");
        // Same wiring as for the gate. The level menu tests read activeSelf and interactable
        // through these fields, so each of the six needs a real button.
        for (auto* button : {&levelMenuTemplate->mNextLevelButton, &levelMenuTemplate->mPrevLevelButton,
                             &levelMenuTemplate->mReplayButton, &levelMenuTemplate->mPlayButton,
                             &levelMenuTemplate->mPlayNextButton, &levelMenuTemplate->mCloseButton}) {
            auto* b = engine::GameObject::CreateWith<engine::RectTransform>("Button",
                                                                            levelMenuTemplate->gameObject()->transform());
            *button = engine::Ref<engine::Button>(b->AddComponent<engine::Button>());
        }
        extraMenuTemplate = AddTemplate<ExtraGameMenuPopup>("ExtraGameMenu");
        auto* close = engine::GameObject::CreateWith<engine::RectTransform>("Close",
                                                                           extraMenuTemplate->gameObject()->transform());
        extraMenuTemplate->_closeButton = engine::Ref<engine::Button>(close->AddComponent<engine::Button>());
        manager = FormManager::GetInstance(eventSystem, settings);
    }

    // A popup template with a dimming screen and a panel.
    template <class T>
    T* AddTemplate(const char* name) {
        // The name is the key later passed to PopupForm::Show. T must have _fadeScreen and
        // _content, as both are assigned below; the returned pointer lets SetUp fill in what a
        // particular class needs on top.
        auto* t = engine::GameObject::CreateTemplateWith<engine::RectTransform>(name);
        t->AddComponent<engine::Canvas>();
        auto* fade = t->AddComponent<engine::CanvasGroup>();
        auto* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", t->transform());
        auto* popup = t->AddComponent<T>();
        popup->_fadeScreen = engine::Ref<engine::CanvasGroup>(fade);
        // The downcast holds because the panel was created with a RectTransform as its transform.
        popup->_content = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(panel->transform()));
        settings->_items.push_back(t);
        return popup;
    }

    engine::EventSystem* eventSystem = nullptr;
    FormSettings* settings = nullptr;
    FormManager* manager = nullptr;
    // These three point at templates, not at open popups. A test works on the pointer that Show
    // returns.
    ParentalGatePopup* gateTemplate = nullptr;
    MainGameMenuPopup* levelMenuTemplate = nullptr;
    ExtraGameMenuPopup* extraMenuTemplate = nullptr;
};

// Opening runs on two overlapping clocks. At 0.1 s the fade is past 0.2 while the panel has not
// moved; at 0.35 s input is still off; by 0.45 s the panel rests at 0, alpha is 1 and input is
// back.
TEST_F(PopupsTest, ShowSlidesInAfterTheFadeStartsAndOnlyThenTakesInput) {
    PopupForm* popup = PopupForm::Show("Plain");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(eventSystem->enabled());
    EXPECT_EQ(popup->_content->anchoredPosition(), engine::Vector2(0, -2048));
    // The listener is added after Show has returned and still gets the event, so readiness is
    // reported later and not from inside Show. Counting instead of setting a flag would also
    // reveal a second report.
    int ready = 0;
    popup->PopupReadyEvent().Add([&](Game::Shapes::Engine::UI::Forms::Form*) { ++ready; });

    StepSeconds(0.1f);
    EXPECT_GT(popup->_fadeScreen->alpha, 0.2f); // the fade began at once
    EXPECT_NEAR(popup->_content->anchoredPosition().y, -2048, 1); // the slide waits 0.1 s
    StepSeconds(0.25f);
    EXPECT_FALSE(eventSystem->enabled());
    EXPECT_EQ(ready, 0);
    StepSeconds(0.1f);
    EXPECT_TRUE(eventSystem->enabled());
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(popup->_content->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_FLOAT_EQ(popup->_fadeScreen->alpha, 1);
    EXPECT_EQ(PopupsContainer::Count(), 1);
}

// Closing turns the order round: the panel leaves first and the fade ends last. At 0.3 s the panel
// is already at -2048 but the popup is not closed; by 0.45 s it is closed, input is on again and
// the manager has let it go.
TEST_F(PopupsTest, HideSlidesOutAtOnceAndClosesWhenTheFadeEnds) {
    PopupForm* popup = PopupForm::Show("Plain");
    // Half a second outlasts the opening, so Hide starts from a popup that is fully in place.
    StepSeconds(0.5f);
    bool closed = false;
    popup->OnDeactivateAction([&] { closed = true; });
    popup->Hide();
    EXPECT_FALSE(eventSystem->enabled());
    // The container drops the popup in the Hide call itself, while the deactivate action waits for
    // the fade to end. A popup on its way out is therefore no longer counted.
    EXPECT_EQ(PopupsContainer::Count(), 0);
    StepSeconds(0.3f);
    EXPECT_NEAR(popup->_content->anchoredPosition().y, -2048, 1);
    EXPECT_FALSE(closed);
    StepSeconds(0.15f);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(eventSystem->enabled());
    EXPECT_FALSE(manager->Contains("Plain"));
}

TEST_F(PopupsTest, BackKeyClosesTheNewestPopupFirstAndSkipsThoseItMayNotClose) {
    PopupForm* first = PopupForm::Show("Plain");
    StepSeconds(0.5f);
    PopupForm* second = PopupForm::Show("Other");
    StepSeconds(0.5f);
    ASSERT_TRUE(first && second);
    // HideActive returns whether it found a popup to close. With Plain opened first and Other
    // second, the first call takes Other, the second takes Plain, and the third finds the
    // container empty and returns false.
    EXPECT_TRUE(PopupsContainer::HideActive());
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->Contains("Other"));
    EXPECT_TRUE(manager->Contains("Plain"));
    EXPECT_TRUE(PopupsContainer::HideActive());
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->Contains("Plain"));
    EXPECT_FALSE(PopupsContainer::HideActive());

    // A game-over menu is opened with the flag off: the back key leaves it.
    auto* menu = PopupForm::Show<ExtraGameMenuPopup>(
        "ExtraGameMenu", [](Game::Shapes::Engine::UI::Forms::Form* f) { static_cast<PopupForm*>(f)->isBackHidable = false; });
    ASSERT_NE(menu, nullptr);
    StepSeconds(0.5f);
    EXPECT_FALSE(PopupsContainer::HideActive());
    EXPECT_TRUE(manager->Contains("ExtraGameMenu"));
}

// Show answers with null instead of a second copy or a wrongly typed pointer, so callers have to
// check the result. The cases are a name already open, a template of another class and a name with
// no template.
TEST_F(PopupsTest, OpeningAnOpenPopupOrAnotherClassGivesNothing) {
    ASSERT_NE(PopupForm::Show("Plain"), nullptr);
    EXPECT_EQ(PopupForm::Show("Plain"), nullptr);
    // Other was registered as a plain PopupForm, so it cannot be handed out as a gate.
    EXPECT_EQ(PopupForm::Show<ParentalGatePopup>("Other"), nullptr);
    EXPECT_EQ(PopupForm::Show("Missing"), nullptr);
}

// ---- parental gate ----

class GateSeedTest : public PopupsTest, public ::testing::WithParamInterface<int> {};

TEST_P(GateSeedTest, AsksTenPlusAFewWithThreeDifferentAnswersOneOfThemRight) {
    // The seed goes to the template and again to the opened gate; the quizzes in the loop are
    // drawn from the opened one.
    gateTemplate->SetSeed(GetParam());
    auto* gate = PopupForm::Show<ParentalGatePopup>("ParentalGate");
    ASSERT_NE(gate, nullptr);
    gate->SetSeed(GetParam());
    // Fifty quizzes for each of the five seeds make 250 checked in all, which gives rare clashes
    // between answers a chance to show up.
    for (int quiz = 0; quiz < 50; ++quiz) {
        gate->GenerateValues();
        gate->SetValues();
        EXPECT_GE(gate->Number2(), 1);
        EXPECT_LE(gate->Number2(), 9);
        EXPECT_EQ(gate->_questionText->text(), "10 + " + std::to_string(gate->Number2()) + " =");
        const auto& answers = gate->Answers();
        // A set drops duplicates, so a size of 3 means that no two answers are equal.
        EXPECT_EQ(std::set<int>(answers.begin(), answers.end()).size(), 3u);
        int right = 0;
        for (int a : answers) {
            // With an addend of 1 to 9 the question's own sum lies between 11 and 19; the wider
            // range up to 40 leaves room for the wrong answers.
            EXPECT_GE(a, 10);
            EXPECT_LE(a, 40);
            right += a == gate->Sum() ? 1 : 0;
        }
        EXPECT_EQ(right, 1);
        // Labels are numbered from one and the array from zero, so the second label has to show
        // answers[1].
        EXPECT_EQ(gate->_answer2Text->text(), std::to_string(answers[1]));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GateSeedTest, ::testing::Values(1, 7, 42, 1234, 99999));

TEST_F(PopupsTest, TheSameSeedGivesTheSameAddend) {
    auto* gate = PopupForm::Show<ParentalGatePopup>("ParentalGate");
    gate->SetSeed(5);
    gate->GenerateValues();
    const int n = gate->Number2();
    // The answers avoid the previous quiz's numbers, so only the addend repeats for sure.
    gate->SetSeed(5);
    gate->GenerateValues();
    EXPECT_EQ(gate->Number2(), n);
}

// Gives the number of the button with the right answer, counted from 1 as CheckAnswerOf expects,
// or 0 if none matches. With answers 14, 12, 31 and a sum of 12 it returns 2.
int RightButton(const ParentalGatePopup& gate) {
    for (int i = 0; i < 3; ++i)
        if (gate.Answers()[static_cast<std::size_t>(i)] == gate.Sum()) return i + 1;
    return 0;
}

// Follows the whole guarded path: gate, right answer, settings popup, and the action last. The
// action belongs to the closing of the guarded popup, so it must still be pending while Settings
// is open.
TEST_F(PopupsTest, RightAnswerOpensTheGuardedPopupAndRunsTheActionAfterItCloses) {
    bool after = false;
    ParentalGatePopup* gate = ParentalGatePopup::Show("Settings", [&] { after = true; });
    ASSERT_NE(gate, nullptr);
    StepSeconds(0.5f);
    gate->CheckAnswerOf(RightButton(*gate));
    // No time is stepped between the answer and this lookup, so the guarded popup has to be
    // created inside CheckAnswerOf, before the gate has finished closing.
    auto* settingsPopup = manager->Get<SettingsPopup>("Settings");
    ASSERT_NE(settingsPopup, nullptr);
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->Contains("ParentalGate"));
    // The gate has left the container and Settings has entered it, hence exactly one.
    EXPECT_EQ(PopupsContainer::Count(), 1);
    EXPECT_FALSE(after);
    settingsPopup->Hide();
    StepSeconds(0.5f);
    EXPECT_TRUE(after);
}

TEST_F(PopupsTest, WrongAnswerClosesTheGateAndNothingElseHappens) {
    bool denied = false, after = false;
    ParentalGatePopup* gate = ParentalGatePopup::Show("Settings", [&] { after = true; });
    gate->OnAccessDeniedAction([&] { denied = true; });
    StepSeconds(0.5f);
    // Moves on to the next button and wraps round: 1 gives 2, 2 gives 3 and 3 gives 1. The result
    // is a valid button number that differs from the right one.
    const int wrong = RightButton(*gate) % 3 + 1;
    gate->CheckAnswerOf(wrong);
    // Denial is reported in the same call as the answer, not after the gate has slid away.
    EXPECT_TRUE(denied);
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->Contains("ParentalGate"));
    EXPECT_FALSE(manager->Contains("Settings"));
    EXPECT_FALSE(after);
    EXPECT_EQ(PopupsContainer::Count(), 0);
}

TEST_F(PopupsTest, NonNumericAnswerTextIsWrong) {
    auto* gate = PopupForm::Show<ParentalGatePopup>("ParentalGate");
    bool denied = false;
    gate->OnAccessDeniedAction([&] { denied = true; });
    // Text that is not a number must end in the ordinary denial and not in an exception or a
    // match.
    gate->CheckAnswer("ten");
    EXPECT_TRUE(denied);
}

// ---- level menu ----

struct ButtonsCase {
    // Doubles as the test's name suffix, so it has to be unique in the table and made of
    // characters googletest accepts in names.
    const char* name;
    // The rows fill these by position, in the order ComputeLevelMenuButtons takes them. Three
    // plain ints in a row mean that swapped values would still compile.
    int max, level, current;
    bool complete, changed;
    LevelMenuButtons expected; // prev, close, next, playNext, replay, play
};

// googletest finds this through the argument's namespace, so it has to stay in the same one as
// ButtonsCase. Failures then print the case name instead of raw bytes.
void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.name; }

class LevelMenuButtonsTest : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(LevelMenuButtonsTest, ShowAndEnableAsTheMenuStands) {
    const ButtonsCase& c = GetParam();
    EXPECT_EQ(ComputeLevelMenuButtons(c.max, c.level, c.current, c.complete, c.changed), c.expected);
}

// In the first row level 3 of 4 is complete, so next and playNext are set and replay is not. In
// PauseSteppedBack level 2 lies between 1 and 5, which sets prev and next, and play stands in for
// replay because the current level is 4. The last row gets play as well, though changed is false,
// since level 1 is not the current level 3.
INSTANTIATE_TEST_SUITE_P(
    States, LevelMenuButtonsTest,
    ::testing::Values(ButtonsCase{"CompletedThreeOfFour", 4, 3, 3, true, false, {true, false, true, true, false, false}},
                      ButtonsCase{"CompletedThenSteppedToFour", 4, 4, 3, true, true, {true, false, false, false, false, true}},
                      ButtonsCase{"CompletedTheLastLevel", 3, 3, 3, true, false, {true, false, false, false, true, false}},
                      ButtonsCase{"PauseOnLevelOne", 1, 1, 1, false, false, {false, true, false, false, true, false}},
                      ButtonsCase{"PauseSteppedBack", 5, 2, 4, false, true, {true, true, true, false, false, true}},
                      ButtonsCase{"PauseOnlyOneLevelChoosable", 1, 1, 3, false, false, {false, true, false, false, false, true}}),
    [](const ::testing::TestParamInfo<ButtonsCase>& param) { return std::string(param.param.name); });

TEST_F(PopupsTest, LevelMenuStepsThroughLevelsAndPlaysTheNext) {
    auto* menu = PopupForm::Show<MainGameMenuPopup>("MainGameMenu", [](Game::Shapes::Engine::UI::Forms::Form* f) {
        auto* m = static_cast<MainGameMenuPopup*>(f);
        m->SetMaxLevelId(4);
        m->SetLevelId(3);
        m->SetCurrentLevelId(3);
        m->SetIsLevelComplete(true);
        m->isBackHidable = false;
    });
    ASSERT_NE(menu, nullptr);
    // The button states are read only after a frame has passed, here and again after the level
    // changes.
    StepFrame();
    EXPECT_TRUE(menu->mPlayNextButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->mReplayButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->mCloseButton->interactable());
    // The fixture assigns no canvas to this field, so the rest of the test also shows that the
    // menu works with a null one.
    EXPECT_EQ(menu->_canvas.get(), nullptr);
    menu->OnNextLevelButton();
    StepFrame();
    EXPECT_EQ(menu->LevelId(), 4);
    EXPECT_FALSE(menu->mPlayNextButton->gameObject()->activeSelf());
    EXPECT_TRUE(menu->mPlayButton->gameObject()->activeSelf());
    menu->OnNextLevelButton(); // held at the highest level
    EXPECT_EQ(menu->LevelId(), 4);
    // Goes from 4 back to 3, after which playing the next level has to raise it to 4 again and
    // report Start. No frame is stepped in between, so the handler must work from the level itself
    // and not from refreshed buttons.
    menu->OnPrevLevelButton();
    menu->OnPlayNextButton();
    EXPECT_EQ(menu->Result, GameMenuResult::Start);
    EXPECT_EQ(menu->LevelId(), 4);
}

TEST_F(PopupsTest, PauseMenuClosedWithoutAChoiceGivesNone) {
    // Starts with a value other than the expected one, so None at the end can only come from the
    // closing callback.
    GameMenuResult result = GameMenuResult::Start;
    auto* menu = PopupForm::Show<MainGameMenuPopup>("MainGameMenu", {}, [&](Game::Shapes::Engine::UI::Forms::Form* f) {
        result = static_cast<MainGameMenuPopup*>(f)->Result;
    });
    StepSeconds(0.5f);
    // No setup callback marked the level complete, so the close button stays usable, unlike in the
    // test above.
    EXPECT_TRUE(menu->mCloseButton->interactable());
    EXPECT_TRUE(PopupsContainer::HideActive());
    StepSeconds(0.5f);
    EXPECT_EQ(result, GameMenuResult::None);
}

// ---- endless menu ----

TEST_F(PopupsTest, GameOverMenuHidesItsCloseButtonAndGivesItsResult) {
    ExtraGameMenuResult result = ExtraGameMenuResult::None;
    auto* menu = PopupForm::Show<ExtraGameMenuPopup>(
        "ExtraGameMenu",
        [](Game::Shapes::Engine::UI::Forms::Form* f) {
            auto* m = static_cast<ExtraGameMenuPopup*>(f);
            m->isBackHidable = false;
            m->SetScore(0);
            m->SetIsNewRecord(false);
            m->SetIsGameOver(true);
        },
        [&](Game::Shapes::Engine::UI::Forms::Form* f) { result = static_cast<ExtraGameMenuPopup*>(f)->Result; });
    ASSERT_NE(menu, nullptr);
    // One frame is enough for the game-over state to reach the close button.
    StepFrame();
    EXPECT_FALSE(menu->_closeButton->gameObject()->activeSelf());
    EXPECT_EQ(menu->Score(), 0);
    // The restart handler closes the menu by itself; the result arrives through the closing
    // callback once time has been stepped.
    menu->OnRestartButton();
    StepSeconds(0.5f);
    EXPECT_EQ(result, ExtraGameMenuResult::Restart);
}

// ---- settings and languages ----

TEST_F(PopupsTest, SettingsPrivacyOpensThePageOrOnlyClosesWithoutSettings) {
    // Links go to a fake that records them, so the test can count what was opened and no real page
    // comes up.
    auto fakes = engine::DevicePlatform::InstallFakes();
    auto* popup = PopupForm::Show<SettingsPopup>("Settings");
    StepSeconds(0.5f);
    popup->OnPrivacyPolicyButton();
    StepSeconds(0.5f);
    // No Config is registered yet: the button must cope with that, open nothing and still close
    // the popup.
    EXPECT_TRUE(fakes.links->opened().empty());
    EXPECT_FALSE(manager->Contains("Settings"));

    auto config = std::make_shared<Settings::Config>();
    config->PrivacyPolicyUrl = "https://example.org/privacy";
    // Registering the config between the two popups is enough for the second one to find it, so
    // the missing result of the first must not be remembered.
    IoC::AddInstance(config);
    popup = PopupForm::Show<SettingsPopup>("Settings");
    StepSeconds(0.5f);
    popup->OnPrivacyPolicyButton();
    ASSERT_EQ(fakes.links->opened().size(), 1u);
    EXPECT_EQ(fakes.links->opened()[0], "https://example.org/privacy");
}

TEST_F(PopupsTest, LanguageButtonOpensTheChooserOverTheSettings) {
    auto* popup = PopupForm::Show<SettingsPopup>("Settings");
    StepSeconds(0.5f);
    popup->OnLanguageButton();
    StepSeconds(0.5f);
    // The chooser lies on top and leaves the settings open beneath it. Picking a language closes
    // only the chooser.
    EXPECT_TRUE(manager->Contains("Settings"));
    ASSERT_TRUE(manager->Contains("Languages"));
    manager->Get<LanguagesPopup>("Languages")->OnButton("ru");
    StepSeconds(0.5f);
    EXPECT_FALSE(manager->Contains("Languages"));
    EXPECT_TRUE(manager->Contains("Settings"));
}

} // namespace
