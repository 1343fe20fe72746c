/*
 * Runs the screens and popups against a real form manager, with templates built in code instead of
 * loaded assets. SetUp registers shared services in the IoC container, fills the settings with
 * named templates and then gets the manager, which opens forms by those names. Tests raise events
 * on a GameField or call button handlers, step frames or seconds, and read the resulting form
 * state, counters and saved file. The statistics object is shared between fixture and forms, so a
 * change made by a form is visible to the test at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "src/foundation/Prefs.h"
#include "src/framework/core/IoC.h"
#include "src/framework/ui/FormManager.h"
#include "src/shapes/extragame/GameField.h"
#include "src/shapes/statistics/RatingManager.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "src/shapes/ui/components/PointProgressBar.h"
#include "src/shapes/ui/forms/ExtraGameForm.h"
#include "src/shapes/ui/forms/ScreenForms.h"
#include "src/shapes/ui/forms/ShapesKernelServices.h"
#include "engine/device/DevicePlatform.h"
#include "src/shapes/ui/popups/GameMenuPopups.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"
#include "src/shapes/ui/popups/PopupForm.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes;
using Game::Shapes::Engine::Common::IoC;
using Game::Shapes::Engine::UI::FormManager;
using Game::Shapes::Engine::UI::FormSettings;
using Game::Shapes::Statistics::StatisticKey;
using Game::Shapes::Statistics::StatisticManager;
using Game::Shapes::UI::Forms::ExtraGameForm;
using Game::Shapes::UI::Forms::MainMenuForm;
using Game::Shapes::Ui::Popups::ExtraGameMenuPopup;
using Sarnet::Game::UI::Hero::PointProgressBar;

// Tests that need a field must call MakeField before OpenScreen, because the screen looks the
// field up itself. Without one, its Field() is null.
class FormsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // The container is initialised before any AddInstance call, and the services are in it
        // before a form is activated.
        IoC::Init();
        statistics = std::make_shared<StatisticManager>();
        IoC::AddInstance(statistics);
        eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject::Create("Popups")->AddComponent<PopupsContainer>();
        settings = engine::Object::New<FormSettings>();

        // The template name is also the key used later with Activate, Get and Contains, so
        // renaming one here breaks those lookups.
        auto* menu = Template("ExtraGameMenu")->AddComponent<ExtraGameMenuPopup>();
        auto* close = engine::GameObject::CreateWith<engine::RectTransform>("Close", menu->transform());
        // References that the form reads are wired by hand, since no asset supplies them.
        menu->_closeButton = engine::Ref<engine::Button>(close->AddComponent<engine::Button>());
        auto* score = engine::GameObject::CreateWith<engine::RectTransform>("Score", menu->transform());
        menu->mScoreText = engine::Ref<engine::Text>(score->AddComponent<engine::Text>());

        auto* screen = Template("ExtraGame");
        auto* form = screen->AddComponent<ExtraGameForm>();
        auto* scoreText = engine::GameObject::CreateWith<engine::RectTransform>("Score", screen->transform());
        form->mScoreText = engine::Ref<engine::Text>(scoreText->AddComponent<engine::Text>());
        // Three points match the three lives a game starts with, so every life has its own image.
        form->mHpBar = engine::Ref<PointProgressBar>(Bar(screen, "Lives", 3));
        form->mFormBar = engine::Ref<PointProgressBar>(Bar(screen, "Forms", 5));

        Template("MainMenu")->AddComponent<MainMenuForm>();
        auto* gate = Template("ParentalGate")->AddComponent<ParentalGatePopup>();
        // The gate test takes the right answer from Sum(), so it does not depend on which question
        // this seed gives.
        gate->SetSeed(3);
        manager = FormManager::GetInstance(eventSystem, settings);
        // The deleter does nothing, because this shared_ptr only lends the manager to the
        // container. A default deleter would destroy an object that was obtained from GetInstance.
        IoC::AddInstance(std::shared_ptr<FormManager>(manager, [](FormManager*) {}));
    }
    // Adds the new template to the settings list as well as returning it, so the caller only has
    // to attach components.
    engine::GameObject* Template(const char* name) {
        auto* t = engine::GameObject::CreateTemplateWith<engine::RectTransform>(name);
        t->AddComponent<engine::Canvas>();
        settings->_items.push_back(t);
        return t;
    }
    static PointProgressBar* Bar(engine::GameObject* parent, const char* name, int images) {
        auto* bar = engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
        // The images exist before the bar component is added, so the bar can find them however
        // early it looks for its children.
        for (int i = 0; i < images; ++i)
            engine::GameObject::CreateWith<engine::RectTransform>("Point", bar->transform())->AddComponent<engine::Image>();
        return bar->AddComponent<PointProgressBar>();
    }
    ExtraGame::GameField* MakeField() {
        auto* go = engine::GameObject::Create("Field");
        return go->AddComponent<ExtraGame::GameField>();
    }
    // Steps one frame after activation, so work the screen leaves to its first frame is done
    // before a test checks it.
    ExtraGameForm* OpenScreen() {
        auto* form = manager->Activate<ExtraGameForm>("ExtraGame");
        StepFrame();
        return form;
    }
    // Raises the field's own event, so no real shape has to fall. The third loss ends the game.
    void Lose(ExtraGame::GameField* field, int times) {
        for (int i = 0; i < times; ++i) field->ShapeLostEvent().Raise(field);
    }
    // Each raise is worth 100 points, so three of them make a score of 300.
    void Score(ExtraGame::GameField* field, int times) {
        for (int i = 0; i < times; ++i) field->ShapeFixedEvent().Raise(field);
    }

    // Shared with the container. The raw pointers below refer to engine objects that the fixture
    // never deletes.
    std::shared_ptr<StatisticManager> statistics;
    engine::EventSystem* eventSystem = nullptr;
    FormSettings* settings = nullptr;
    FormManager* manager = nullptr;
};

// Opening the screen is enough to mark the game as played, before any point is scored. Two fixed
// shapes give 2 * 100 = 200 and two lit form points; one lost shape takes the lives from 3 to 2.
TEST_F(FormsTest, EndlessScreenCountsScoreAndLivesAndMarksTheGamePlayed) {
    ExtraGame::GameField* field = MakeField();
    ExtraGameForm* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Field(), field);
    EXPECT_EQ(screen->Hp(), 3);
    EXPECT_EQ(statistics->GetValue(StatisticKey::IsPlayedGame), 1);
    EXPECT_TRUE(statistics->IsMiniGameWasRun);
    Score(field, 2);
    Lose(field, 1);
    // The labels and bars are read only after a frame, so they may be refreshed once per frame
    // instead of on every event.
    StepFrame();
    EXPECT_EQ(screen->Score(), 200);
    EXPECT_EQ(screen->mScoreText->text(), "200");
    EXPECT_EQ(screen->Hp(), 2);
    EXPECT_EQ(screen->mHpBar->Value(), 2);
    EXPECT_EQ(screen->mFormBar->Value(), 2);
    EXPECT_FALSE(manager->Contains("ExtraGameMenu"));
}

TEST_F(FormsTest, TheThirdLostShapeEndsTheGameWithAMenuTheBackKeyCannotClose) {
    ExtraGame::GameField* field = MakeField();
    OpenScreen();
    Score(field, 3);
    Lose(field, 3);
    // The menu must already be registered when the third loss event returns; no frame is stepped
    // in between.
    auto* menu = manager->Get<ExtraGameMenuPopup>("ExtraGameMenu");
    ASSERT_NE(menu, nullptr);
    StepSeconds(0.5f);
    EXPECT_TRUE(menu->IsGameOver());
    EXPECT_TRUE(menu->IsNewRecord());
    EXPECT_EQ(menu->Score(), 300);
    EXPECT_EQ(menu->mScoreText->text(), "300");
    EXPECT_FALSE(menu->_closeButton->gameObject()->activeSelf());
    // A finished game can only be left through the menu's own buttons, so the close button is
    // hidden and the request to hide the popup is refused.
    EXPECT_FALSE(PopupsContainer::HideActive());
    EXPECT_EQ(statistics->GetValue(StatisticKey::ExtraGameBestScore), 300);
    // Saving the record writes every counter held in memory, which is why IsPlayedGame, set when
    // the screen opened, appears too.
    EXPECT_EQ(engine::File::ReadAllText(StatisticManager::FilePath()), "2\nExtraGameBestScore\t300\nIsPlayedGame\t1\n");

    // Restart works through the menu but acts on the screen beneath it: lives return to 3, the
    // score to 0, and the menu goes away.
    menu->OnRestartButton();
    StepSeconds(0.5f);
    auto* screen = manager->Get<ExtraGameForm>("ExtraGame");
    EXPECT_EQ(screen->Hp(), 3);
    EXPECT_EQ(screen->Score(), 0);
    EXPECT_FALSE(manager->Contains("ExtraGameMenu"));
}

// Scores here must be multiples of 100, since the test turns them into whole scoring events.
struct BestCase {
    const char* name;
    int stored, score;
    bool record;
};
void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }

class BestScoreTest : public FormsTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScoreTest, OnlyAStrictlyGreaterScoreIsStored) {
    const BestCase& c = GetParam();
    // The old best has to be stored before the game is over, because that is when the two scores
    // are compared.
    statistics->SetValue(StatisticKey::ExtraGameBestScore, c.stored);
    ExtraGame::GameField* field = MakeField();
    OpenScreen();
    // 300 / 100 gives three events. A score such as 250 would be cut to two events, and the
    // expected value would no longer match.
    Score(field, c.score / 100);
    Lose(field, 3);
    auto* menu = manager->Get<ExtraGameMenuPopup>("ExtraGameMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->IsNewRecord(), c.record);
    EXPECT_EQ(statistics->GetValue(StatisticKey::ExtraGameBestScore), c.record ? c.score : c.stored);
    // A score that is no record must not touch the disk, so the file exists only in the record
    // case.
    EXPECT_EQ(engine::File::Exists(StatisticManager::FilePath()), c.record);
}

// Equal scores, 300 against 300, do not count as a record. Neither does 0 against an untouched
// best of 0, so a first game without points is not celebrated.
INSTANTIATE_TEST_SUITE_P(Scores, BestScoreTest,
                         ::testing::Values(BestCase{"Beaten", 200, 300, true}, BestCase{"Equal", 300, 300, false},
                                           BestCase{"Lower", 500, 300, false}, BestCase{"ZeroIsNoRecord", 0, 0, false}),
                         [](const ::testing::TestParamInfo<BestCase>& param) { return std::string(param.param.name); });

TEST_F(FormsTest, BackKeyOpensThePauseMenuWhichPausesTheFieldUntilClosed) {
    ExtraGame::GameField* field = MakeField();
    ExtraGameForm* screen = OpenScreen();
    screen->BackButton();
    auto* menu = manager->Get<ExtraGameMenuPopup>("ExtraGameMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(field->Paused());
    EXPECT_FALSE(menu->IsGameOver());
    screen->BackButton(); // open already: nothing more
    // The two open forms are the screen and a single menu; a second menu from the repeated key
    // press would make it 3.
    EXPECT_EQ(manager->OpenCount(), 2);
    StepSeconds(0.5f);
    EXPECT_TRUE(menu->_closeButton->gameObject()->activeSelf());
    // Unlike the game-over menu, the pause menu accepts being hidden. The field is checked for
    // running again only after the popup has had time to close.
    EXPECT_TRUE(PopupsContainer::HideActive());
    StepSeconds(0.5f);
    EXPECT_FALSE(field->Paused());
    EXPECT_EQ(screen->Hp(), 3);
}

// Restart must cope with a null field, leaving the form bar at 0.
TEST_F(FormsTest, WithoutAFieldTheScreenStillWorks) {
    ExtraGameForm* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Field(), nullptr);
    screen->Restart();
    StepFrame();
    EXPECT_EQ(screen->mFormBar->Value(), 0);
}

TEST_F(FormsTest, PointBarShowsTheFirstValueImages) {
    ExtraGameForm* screen = OpenScreen();
    PointProgressBar* bar = screen->mFormBar.get();
    auto images = bar->gameObject()->GetComponentsInChildren<engine::Image>(true);
    ASSERT_EQ(images.size(), 5u);
    // The values go 2, 0, 9 on the same bar, so images must switch off again as well as on. 9 is
    // more than the five images and simply lights them all.
    for (int value : {2, 0, 9}) {
        bar->SetValue(value);
        StepFrame();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(images[static_cast<std::size_t>(i)]->enabled(), i < value) << value << " " << i;
    }
}

// ---- main menu ----

TEST_F(FormsTest, AGameButtonsLevelIsHeldWithinTheLevelFile) {
    // The last argument is the highest level allowed and 1 is the lowest. A stored 3 stays 3 with
    // a limit of 8 but becomes 2 with a limit of 2; a stored -4 is raised to 1. No stored value,
    // or no user at all, also gives 1.
    Prefs::Data user("test-user", false);
    EXPECT_EQ(MainMenuForm::LevelToStart(&user, "Colors", 8), 1);
    user.Set("Colors", 3);
    EXPECT_EQ(MainMenuForm::LevelToStart(&user, "Colors", 8), 3);
    EXPECT_EQ(MainMenuForm::LevelToStart(&user, "Colors", 2), 2);
    user.Set("Sizes", -4);
    EXPECT_EQ(MainMenuForm::LevelToStart(&user, "Sizes", 8), 1);
    EXPECT_EQ(MainMenuForm::LevelToStart(nullptr, "Names", 8), 1);
}

TEST_F(FormsTest, SoundTogglesSetTheMixersInDecibels) {
    // The mixers and the toggle are attached to the template before Activate, so the form that is
    // opened from it already has them.
    auto* menuTemplate = settings->Find("MainMenu")->GetComponent<MainMenuForm>();
    auto* voice = engine::Object::New<engine::AudioMixer>();
    auto* music = engine::Object::New<engine::AudioMixer>();
    voice->ExposeParameter("Volume", 0);
    music->ExposeParameter("Volume", 0);
    menuTemplate->mVoiceMixer = engine::Ref<engine::AudioMixer>(voice);
    menuTemplate->mMusicMixer = engine::Ref<engine::AudioMixer>(music);
    auto* toggleObject = engine::GameObject::CreateWith<engine::RectTransform>("Voice", menuTemplate->transform());
    menuTemplate->mVoiceToggle = engine::Ref<engine::Toggle>(toggleObject->AddComponent<engine::Toggle>());
    auto* menu = manager->Activate<MainMenuForm>("MainMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->mVoiceToggle->isOn());
    float db = 0;
    menu->OnSoundToggleValueChanged(false);
    ASSERT_TRUE(voice->GetFloat("Volume", db));
    // Off means -80 for voice. On is a separate level for each mixer, -1 for voice and -12 for
    // music, so the two handlers cannot share one constant.
    EXPECT_FLOAT_EQ(db, -80);
    // The handler was called directly, not through the toggle, so it must also bring the toggle
    // into line.
    EXPECT_FALSE(menu->mVoiceToggle->isOn());
    menu->OnSoundToggleValueChanged(true);
    voice->GetFloat("Volume", db);
    EXPECT_FLOAT_EQ(db, -1);
    menu->OnMusicToggleValueChanged(true);
    music->GetFloat("Volume", db);
    EXPECT_FLOAT_EQ(db, -12);
}

TEST_F(FormsTest, MainMenuRecordsARatingStageWhenItGetsTheTopAfterAGame) {
    auto rating = std::make_shared<RatingManager>(statistics.get(), nullptr);
    // Registered before the menu is activated, so the menu can resolve it.
    IoC::AddInstance(rating);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Start 3 reaches the first rating stage, which leaves the played flag as the only condition
    // still unmet when the menu opens.
    statistics->SetValue(StatisticKey::Start, 3);
    auto* menu = manager->Activate<MainMenuForm>("MainMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(statistics->GetValue(StatisticKey::ThirdRating), 0); // no game played yet
    statistics->IsMiniGameWasRun = true;
    // Any popup would do: it covers the menu, and hiding it gives the menu the top again, which is
    // the moment the stage is recorded.
    PopupForm* popup = PopupForm::Show<ExtraGameMenuPopup>("ExtraGameMenu");
    StepSeconds(0.5f);
    popup->Hide();
    StepSeconds(0.5f);
    EXPECT_EQ(statistics->GetValue(StatisticKey::ThirdRating), 1);
}

TEST_F(FormsTest, TheCompanyPageOpensOnlyBehindTheGate) {
    auto fakes = engine::DevicePlatform::InstallFakes();
    auto config = std::make_shared<Settings::Config>();
    config->CompanyUrl = "https://example.org/company";
    IoC::AddInstance(config);
    auto* menu = manager->Activate<MainMenuForm>("MainMenu");
    // The wrong answer, Sum() + 1, goes first. The gate closes after either answer, so the second
    // pass has to open a new one.
    for (bool right : {false, true}) {
        menu->OnCompanyButton();
        auto* gate = manager->Get<ParentalGatePopup>("ParentalGate");
        ASSERT_NE(gate, nullptr);
        // On the second pass this also proves that the wrong answer opened nothing.
        EXPECT_TRUE(fakes.links->opened().empty());
        StepSeconds(0.5f);
        gate->CheckAnswer(std::to_string(right ? gate->Sum() : gate->Sum() + 1));
        StepSeconds(0.5f);
        EXPECT_FALSE(manager->Contains("ParentalGate"));
    }
    // Two button presses but one link: only the correct answer leads to the page.
    ASSERT_EQ(fakes.links->opened().size(), 1u);
    EXPECT_EQ(fakes.links->opened()[0], "https://example.org/company");
}

TEST_F(FormsTest, KernelServicesCountTheVisitAndRegisterBoth) {
    UI::Forms::ShapesKernelServices services;
    IoC::Init();
    // Statistics are registered first, then rating, and OnLoadAndStart comes last, when both are
    // in place.
    services.RegisterStatistics();
    Settings::Config config;
    services.RegisterRating(config);
    services.OnLoadAndStart();
    StatisticManager* registered = nullptr;
    RatingManager* rating = nullptr;
    EXPECT_TRUE(IoC::TryResolve(registered));
    EXPECT_TRUE(IoC::TryResolve(rating));
    EXPECT_EQ(registered->GetValue(StatisticKey::Start), 1);
    // OnLoadAndStart has to save the visit itself, as incrementing alone writes nothing. With no
    // earlier file, Start goes from 0 to 1.
    EXPECT_EQ(engine::File::ReadAllText(StatisticManager::FilePath()), "1\nStart\t1\n");
}

} // namespace
