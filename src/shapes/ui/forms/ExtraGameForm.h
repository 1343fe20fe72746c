#pragma once
// The endless game's screen: three lives, the score and the best score, the bars of lives and of
// forms in play, and the game menu as a pause menu or, after the third lost shape, as the
// game-over menu.

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/framework/ui/Form.h"
#include "src/shapes/extragame/GameField.h"
#include "src/shapes/kernel/SceneLoader.h"
#include "src/shapes/statistics/StatisticManager.h"
#include "src/shapes/ui/components/PointProgressBar.h"

namespace Game::Shapes::UI::Forms {

class ExtraGameForm : public Engine::UI::Forms::Form {
public:
    static constexpr int StartLives = 3;
    static constexpr int ScorePerShape = 100;

    engine::Ref<engine::Text> mScoreText;
    engine::Ref<Sarnet::Game::UI::Hero::PointProgressBar> mHpBar;
    engine::Ref<Sarnet::Game::UI::Hero::PointProgressBar> mFormBar;

    void Restart();
    void OnSettingsButton() { ShowGameMenu(mScore, false, false); }
    void BackButton() override { ShowGameMenu(mScore, false, false); }
    void ShowGameMenu(int theScore, bool theIsNewRecord, bool theIsGameOver);

    int Hp() const { return mHp; }
    int Score() const { return mScore; }
    ExtraGame::GameField* Field() const { return mGameField.get(); }
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnUpdateState() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void GotTop() override;
    void LostTop() override;

private:
    void OnShapeFixed(ExtraGame::GameField* theField);
    void OnShapeLost(ExtraGame::GameField* theField);
    void OnFormCountChanged(ExtraGame::GameField* theField);
    void OnGameMenuDeactivate(Form* theForm);
    void UpdateHp();
    void UpdateScore();
    void UpdateFormBar();

    Engine::Common::SceneLoader* mSceneLoader = nullptr;
    Statistics::StatisticManager* mStatistics = nullptr;
    engine::Ref<ExtraGame::GameField> mGameField;
    engine::Ref<engine::AudioSource> _gameMusic;
    int mHp = StartLives;
    int mScore = 0;
};

} // namespace Game::Shapes::UI::Forms
