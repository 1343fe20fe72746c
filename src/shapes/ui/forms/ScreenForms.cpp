/*
 * Turns the main menu's buttons into a started game and keeps the level game's progress. The menu
 * picks a level for the game type from the user preferences and hands both to the game manager,
 * while its toggles mirror the audio mixers. The level screen listens to its field while active: a
 * completed level may raise the last opened level, saves the counters and opens the menu, whose
 * Result is read on closing. Services are resolved on expose, dropped on dispose, and may be null
 * in between.
 */
#include "src/shapes/ui/forms/ScreenForms.h"

#include <algorithm>

#include "engine/audio/AudioSourceTweens.h"
#include "engine/device/LinkOpener.h"
#include "src/foundation/Misc.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/data/Levels.h"
#include "src/shapes/helpers/Constants.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/ui/popups/GameMenuPopups.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"

namespace Game::Shapes::UI::Forms {

using Engine::Common::IoC;
using Statistics::StatisticKey;

void FadeMusic(engine::AudioSource* theMusic, float theVolume) {
    // A null source is accepted, so the forms can pass their music without checking that one was
    // found.
    if (theMusic) engine::tween::FadeVolume(theMusic, theVolume, 0.5f);
}

// ---- main menu ----

int MainMenuForm::LevelToStart(const Prefs::Data* theUser, const std::string& theGameType, int theLevelCount) {
    // A missing user or entry gives 0, which becomes level 1. With 20 levels a stored 25 gives 20.
    // A count of 0 is raised to 1, because clamp needs a lower bound no greater than the upper
    // one.
    const int stored = theUser ? theUser->Get<int>(theGameType, 0) : 0;
    // A stored level past a shorter level file would start nothing.
    return std::clamp(stored, 1, std::max(theLevelCount, 1));
}

void MainMenuForm::OnExpose() {
    Form::OnExpose();
    IoC::TryResolve(mStatisticManager);
    IoC::TryResolve(mRatingManager);
    IoC::TryResolve(mConfig);
    IoC::TryResolve(mUserPreferences);
}

void MainMenuForm::OnDispose() {
    mStatisticManager = nullptr;
    mRatingManager = nullptr;
    mConfig = nullptr;
    mUserPreferences = nullptr;
    Form::OnDispose();
}

void MainMenuForm::OnActivate() {
    Form::OnActivate();
    OnUpdateState();
}

void MainMenuForm::GotTop() {
    InvalidateState();
    // The tile does not notice a new best score by itself, so it is redrawn each time the menu
    // comes to the top.
    if (mExtraGameView) mExtraGameView->Redraw();
    UpdateRatingStatistic();
}

void MainMenuForm::OnUpdateState() {
    UpdateSoundToggle();
    UpdateMusicToggle();
}

bool MainMenuForm::MixerOn(const engine::AudioMixer* theMixer) {
    float db = 0;
    // A missing mixer or an unreadable volume counts as on. Otherwise the level must lie above
    // OffDb: -79 reads as on, -80 as off.
    if (!theMixer || !theMixer->GetFloat("Volume", db)) return true;
    return db > OffDb;
}

void MainMenuForm::UpdateSoundToggle() {
    // Setting the toggle without notifying keeps this refresh from coming back through
    // OnSoundToggleValueChanged, which itself ends here.
    if (mVoiceToggle) mVoiceToggle->SetIsOnWithoutNotify(MixerOn(mVoiceMixer.get()));
}

void MainMenuForm::UpdateMusicToggle() {
    if (mMusicToggle) mMusicToggle->SetIsOnWithoutNotify(MixerOn(mMusicMixer.get()));
}

void MainMenuForm::OnSoundToggleValueChanged(bool theValue) {
    if (engine::AudioMixer* mixer = mVoiceMixer.get()) mixer->SetFloat("Volume", theValue ? VoiceOnDb : OffDb);
    // The toggle is set again from the mixer, not from theValue, so it shows what the mixer holds;
    // with no mixer it returns to on.
    UpdateSoundToggle();
}

void MainMenuForm::OnMusicToggleValueChanged(bool theValue) {
    if (engine::AudioMixer* mixer = mMusicMixer.get()) mixer->SetFloat("Volume", theValue ? MusicOnDb : OffDb);
    UpdateMusicToggle();
}

void MainMenuForm::UpdateRatingStatistic() { RecordRatingStage(mStatisticManager, mRatingManager, ::Misc::InternetAvailable()); }

void MainMenuForm::OnGameButton(engine::GameObject* theButton) {
    if (theButton) StartGame(theButton->name);
}

void MainMenuForm::StartGame(const std::string& theGameType) {
    GameManager* manager = mGameManager.get();
    if (!manager) return;
    // This count stands for the endless game and for a level file that fails to load; LevelToStart
    // then yields 1 whatever is stored.
    int count = 1;
    if (theGameType != Constants::ExtraGameName) {
        Data::Levels levels;
        if (levels.Load("levels/" + Data::LevelFileName(theGameType))) count = levels.Count();
    }
    // The level is set first so that it is in place when StartGame runs.
    manager->SetLevelId(LevelToStart(mUserPreferences, theGameType, count));
    manager->StartGame(theGameType);
}

void MainMenuForm::OnSettingsButton() { ParentalGatePopup::Show("Settings"); }

void MainMenuForm::OnCompanyButton() {
    if (!mConfig) return;
    // The page leaves the app, so a grown-up opens it.
    if (ParentalGatePopup* gate = PopupForm::Show<ParentalGatePopup>("ParentalGate"))
        gate->OnAccessGrantedAction([url = mConfig->CompanyUrl] { engine::LinkOpener::Open(url); });
}

const engine::MethodTable* MainMenuForm::methodTable() const {
    // A static local, built on the first call and shared by all menu forms, so its entries cannot
    // depend on one instance.
    static const engine::MethodTable table = engine::MethodTable(Form::methodTable())
                                                 .Add("OnGameButton", &MainMenuForm::OnGameButton)
                                                 .Add("StartGame", &MainMenuForm::StartGame)
                                                 .Add("OnSettingsButton", &MainMenuForm::OnSettingsButton)
                                                 .Add("OnCompanyButton", &MainMenuForm::OnCompanyButton)
                                                 .Add("OnSoundToggleValueChanged", &MainMenuForm::OnSoundToggleValueChanged)
                                                 .Add("OnMusicToggleValueChanged", &MainMenuForm::OnMusicToggleValueChanged)
                                                 .Add("OnRatingButton", &MainMenuForm::OnRatingButton);
    return &table;
}

// ---- level game ----

void MainGameForm::OnExpose() {
    Form::OnExpose();
    IoC::TryResolve(mSceneLoader);
    IoC::TryResolve(mStatistics);
    if (mSceneLoader) mSceneLoader->currentForm = engine::Ref<Form>(this);
}

void MainGameForm::OnDispose() {
    // Clears the loader's current form only if it is still this one, since the next screen may
    // have taken its place.
    if (mSceneLoader && mSceneLoader->currentForm.get() == this) mSceneLoader->currentForm.Reset();
    mSceneLoader = nullptr;
    mStatistics = nullptr;
    Form::OnDispose();
}

void MainGameForm::OnActivate() {
    Form::OnActivate();
    InvalidateState();
    _gameMusic = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    mGameField = engine::Ref<MainGame::GameField>(engine::FindObjectOfType<MainGame::GameField>());
    if (MainGame::GameField* field = mGameField.get()) {
        // Keeps one subscription across repeated activations; a second one would handle each
        // completed level twice and ask for two menus.
        field->LevelCompleteEvent().Remove(this, &MainGameForm::OnGameFieldLevelComplete);
        field->LevelCompleteEvent().Add(this, &MainGameForm::OnGameFieldLevelComplete);
    }
    if (mStatistics) {
        mStatistics->SetValue(StatisticKey::IsPlayedGame, 1);
        mStatistics->IsMiniGameWasRun = true;
        // The next save in this form waits for a completed level, so the played mark is written
        // now and survives a player who leaves earlier.
        mStatistics->Save();
    }
}

void MainGameForm::OnDeactivate() {
    if (MainGame::GameField* field = mGameField.get())
        field->LevelCompleteEvent().Remove(this, &MainGameForm::OnGameFieldLevelComplete);
    mGameField.Reset();
    Form::OnDeactivate();
}

void MainGameForm::GotTop() {
    if (MainGame::GameField* field = mGameField.get()) field->Continue();
}

void MainGameForm::LostTop() {
    if (MainGame::GameField* field = mGameField.get()) field->Pause();
}

namespace {
// Maps a game type to the counter holding its level. An unknown type still returns a real key,
// Start, so callers must check theKnown before using the result.
StatisticKey LevelKey(const std::string& theGameType, bool& theKnown) {
    theKnown = true;
    if (theGameType == Constants::ColorsGameName) return StatisticKey::ColorsLevel;
    if (theGameType == Constants::SizesGameName) return StatisticKey::SizesLevel;
    if (theGameType == Constants::NamesGameName) return StatisticKey::NamesLevel;
    theKnown = false;
    return StatisticKey::Start;
}
} // namespace

int MainGameForm::GetLastOpenedLevelId() const {
    MainGame::GameField* field = mGameField.get();
    if (!field || !mStatistics) return 1;
    bool known = false;
    const StatisticKey key = LevelKey(field->GameType(), known);
    if (!known) return 1;
    const int level = mStatistics->GetValue(key);
    // A counter that was not stored yet reads 0, while levels count from 1.
    return level == 0 ? 1 : level;
}

void MainGameForm::SetLastOpenedLevelId(int theLevelId) {
    MainGame::GameField* field = mGameField.get();
    if (!field || !mStatistics) return;
    bool known = false;
    const StatisticKey key = LevelKey(field->GameType(), known);
    if (known) mStatistics->SetValue(key, theLevelId);
}

void MainGameForm::OnGameFieldLevelComplete(MainGame::GameField* theField) {
    const int next = theField ? theField->LevelId() + 1 : 1;
    // Progress only moves up. With 3 stored, completing level 4 stores 5; replaying level 2
    // afterwards gives 3 and leaves the 5 alone.
    if (GetLastOpenedLevelId() < next) SetLastOpenedLevelId(next);
    // Saving follows the update, so the new level is in the file before the menu opens.
    if (mStatistics) mStatistics->Save();
    ShowGameMenu(true);
}

void MainGameForm::ShowGameMenu(bool theIsLevelComplete) {
    engine::Ref<MainGameForm> self(this);
    PopupForm::Show<Ui::Popups::MainGameMenuPopup>(
        "MainGameMenu",
        [self, theIsLevelComplete](Form* theForm) {
            auto* menu = static_cast<Ui::Popups::MainGameMenuPopup*>(theForm);
            if (!self) return;
            FadeMusic(self->_gameMusic.get(), 0.5f);
            MainGame::GameField* field = self->mGameField.get();
            const int levelCount = field ? field->LevelCount() : 1;
            // The stored level can pass the end: finishing level 20 of 20 stores 21, and the
            // smaller of the two keeps the menu at 20.
            menu->SetMaxLevelId(std::min(levelCount, self->GetLastOpenedLevelId()));
            menu->SetLevelId(field ? field->LevelId() : 1);
            menu->SetCurrentLevelId(menu->LevelId());
            menu->SetIsLevelComplete(theIsLevelComplete);
            // After a completed level the back key cannot dismiss the menu; when opened as a pause
            // menu it can.
            menu->isBackHidable = !theIsLevelComplete;
        },
        [self](Form* theForm) {
            if (self) self->OnGameMenuDeactivate(theForm);
        });
}

void MainGameForm::OnGameMenuDeactivate(Form* theForm) {
    FadeMusic(_gameMusic.get(), 1.0f);
    auto* menu = static_cast<Ui::Popups::MainGameMenuPopup*>(theForm);
    switch (menu->Result) {
    case Ui::Popups::GameMenuResult::Start:
        // The level comes from the menu, not the field, because the player may have picked another
        // one there.
        if (MainGame::GameField* field = mGameField.get()) field->StartLevel(menu->LevelId());
        break;
    case Ui::Popups::GameMenuResult::Home:
        // Going home needs both the kernel, which holds the scene, and the loader; if either is
        // missing the form stays.
        if (Kernel* kernel = Kernel::Singleton(); kernel && mSceneLoader)
            mSceneLoader->SwitchToScene(kernel->MainMenu, Scenes::MainMenu);
        break;
    case Ui::Popups::GameMenuResult::None: break;
    }
}

const engine::MethodTable* MainGameForm::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Form::methodTable()).Add("OnSettingsButton", &MainGameForm::OnSettingsButton);
    return &table;
}

} // namespace Game::Shapes::UI::Forms
