#pragma once
// The shapes game's screens: the main menu with the game buttons and the sound toggles, the
// level game's screen with its menu, and the loading screen.

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "src/foundation/Prefs.h"
#include "src/framework/ui/Form.h"
#include "src/shapes/kernel/GameManager.h"
#include "src/shapes/kernel/SceneLoader.h"
#include "src/shapes/maingame/GameField.h"
#include "src/shapes/settings/Config.h"
#include "src/shapes/statistics/RatingManager.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "src/shapes/ui/components/ExtraGameView.h"

namespace Game::Shapes::UI::Forms {

class LoadingForm : public Engine::UI::Forms::Form {};

class MainMenuForm : public Engine::UI::Forms::Form {
public:
    static constexpr float VoiceOnDb = -1;
    static constexpr float MusicOnDb = -12;
    static constexpr float OffDb = -80;

    engine::Ref<GameManager> mGameManager;
    engine::Ref<Components::ExtraGameView> mExtraGameView;
    engine::Ref<engine::AudioMixer> mVoiceMixer;
    engine::Ref<engine::AudioMixer> mMusicMixer;
    engine::Ref<engine::Toggle> mVoiceToggle;
    engine::Ref<engine::Toggle> mMusicToggle;

    // The button's object is named by the game type.
    void OnGameButton(engine::GameObject* theButton);
    void StartGame(const std::string& theGameType);
    void OnSettingsButton();
    void OnCompanyButton();
    void OnSoundToggleValueChanged(bool theValue);
    void OnMusicToggleValueChanged(bool theValue);
    void OnRatingButton() {}
    const engine::MethodTable* methodTable() const override;

    // The level a game button starts: the one stored for the type, within 1 and the file's count.
    static int LevelToStart(const Prefs::Data* theUser, const std::string& theGameType, int theLevelCount);

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnActivate() override;
    void OnUpdateState() override;
    void GotTop() override;

private:
    void UpdateSoundToggle();
    void UpdateMusicToggle();
    void UpdateRatingStatistic();
    static bool MixerOn(const engine::AudioMixer* theMixer);

    Statistics::StatisticManager* mStatisticManager = nullptr;
    RatingManager* mRatingManager = nullptr;
    Settings::Config* mConfig = nullptr;
    Prefs::Data* mUserPreferences = nullptr;
};

class MainGameForm : public Engine::UI::Forms::Form {
public:
    void OnSettingsButton() { ShowGameMenu(false); }
    void BackButton() override { ShowGameMenu(false); }
    void ShowGameMenu(bool theIsLevelComplete);
    void OnGameFieldLevelComplete(MainGame::GameField* theField);
    int GetLastOpenedLevelId() const;
    void SetLastOpenedLevelId(int theLevelId);
    MainGame::GameField* Field() const { return mGameField.get(); }
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnUpdateState() override {}
    void GotTop() override;
    void LostTop() override;

private:
    void OnGameMenuDeactivate(Form* theForm);

    Engine::Common::SceneLoader* mSceneLoader = nullptr;
    Statistics::StatisticManager* mStatistics = nullptr;
    engine::Ref<MainGame::GameField> mGameField;
    engine::Ref<engine::AudioSource> _gameMusic;
};

// Music fades under an open game menu and back when it closes.
void FadeMusic(engine::AudioSource* theMusic, float theVolume);

} // namespace Game::Shapes::UI::Forms
