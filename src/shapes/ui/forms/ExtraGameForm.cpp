/*
 * Runs rounds of the endless game: events from the field raise the score or take a life, and each
 * handler redraws just the part it changed. The form listens to the field between OnActivate and
 * OnDeactivate. Losing the last life stores a beaten best score, stops the field and opens the
 * menu, whose Result is read as it closes and leads to a new round or the main menu.
 */
#include "src/shapes/ui/forms/ExtraGameForm.h"

#include <string>

#include "engine/core/GameObject.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/ui/forms/ScreenForms.h"
#include "src/shapes/ui/popups/GameMenuPopups.h"

namespace Game::Shapes::UI::Forms {

using Engine::Common::IoC;
using Statistics::StatisticKey;
using Ui::Popups::ExtraGameMenuPopup;
using Ui::Popups::ExtraGameMenuResult;

void ExtraGameForm::OnExpose() {
    Form::OnExpose();
    IoC::TryResolve(mSceneLoader);
    IoC::TryResolve(mStatistics);
    if (mSceneLoader) mSceneLoader->currentForm = engine::Ref<Form>(this);
}

void ExtraGameForm::OnDispose() {
    // Another form may have registered itself by now, so the entry is cleared only while it still
    // points here.
    if (mSceneLoader && mSceneLoader->currentForm.get() == this) mSceneLoader->currentForm.Reset();
    mSceneLoader = nullptr;
    mStatistics = nullptr;
    Form::OnDispose();
}

void ExtraGameForm::OnActivate() {
    Form::OnActivate();
    InvalidateState();
    _gameMusic = engine::Ref<engine::AudioSource>(gameObject()->GetComponent<engine::AudioSource>());
    mGameField = engine::Ref<ExtraGame::GameField>(engine::FindObjectOfType<ExtraGame::GameField>());
    if (ExtraGame::GameField* field = mGameField.get()) {
        // Removing before adding keeps a single subscription if the form is activated twice in a
        // row; a doubled handler would score 200 for one shape.
        field->ShapeFixedEvent().Remove(this, &ExtraGameForm::OnShapeFixed);
        field->ShapeFixedEvent().Add(this, &ExtraGameForm::OnShapeFixed);
        field->ShapeLostEvent().Remove(this, &ExtraGameForm::OnShapeLost);
        field->ShapeLostEvent().Add(this, &ExtraGameForm::OnShapeLost);
        field->FormCountChangeEvent().Remove(this, &ExtraGameForm::OnFormCountChanged);
        field->FormCountChangeEvent().Add(this, &ExtraGameForm::OnFormCountChanged);
    }
    // Comes after the subscriptions, so that events the field raises while starting already reach
    // this form.
    Restart();
    if (mStatistics) {
        mStatistics->SetValue(StatisticKey::IsPlayedGame, 1);
        mStatistics->IsMiniGameWasRun = true;
    }
}

void ExtraGameForm::OnDeactivate() {
    if (ExtraGame::GameField* field = mGameField.get()) {
        field->ShapeFixedEvent().Remove(this, &ExtraGameForm::OnShapeFixed);
        field->ShapeLostEvent().Remove(this, &ExtraGameForm::OnShapeLost);
        field->FormCountChangeEvent().Remove(this, &ExtraGameForm::OnFormCountChanged);
    }
    mGameField.Reset();
    Form::OnDeactivate();
}

void ExtraGameForm::GotTop() {
    if (ExtraGame::GameField* field = mGameField.get()) field->Continue();
}

void ExtraGameForm::LostTop() {
    if (ExtraGame::GameField* field = mGameField.get()) field->Pause();
}

void ExtraGameForm::Restart() {
    mHp = StartLives;
    mScore = 0;
    if (ExtraGame::GameField* field = mGameField.get()) {
        // The menu can ask for a restart in the middle of a round, so the running one is stopped
        // before the next begins.
        field->StopGame();
        field->StartGame();
    }
    InvalidateState();
}

void ExtraGameForm::OnUpdateState() {
    UpdateHp();
    UpdateScore();
    UpdateFormBar();
}

void ExtraGameForm::UpdateHp() {
    if (mHpBar) mHpBar->SetValue(mHp);
}

void ExtraGameForm::UpdateScore() {
    if (mScoreText) mScoreText->SetText(std::to_string(mScore));
}

void ExtraGameForm::UpdateFormBar() {
    if (mFormBar) mFormBar->SetValue(mGameField ? mGameField->ShapeFormCount() : 0);
}

void ExtraGameForm::OnShapeFixed(ExtraGame::GameField* /*theField*/) {
    mScore += ScorePerShape;
    UpdateScore();
}

void ExtraGameForm::OnFormCountChanged(ExtraGame::GameField* /*theField*/) { UpdateFormBar(); }

void ExtraGameForm::OnShapeLost(ExtraGame::GameField* /*theField*/) {
    // Shapes lost after the last life are ignored, which keeps the game-over menu to one per
    // round.
    if (mHp <= 0) return;
    mHp -= 1;
    UpdateHp();
    if (mHp != 0) return;
    const int best = mStatistics ? mStatistics->GetValue(StatisticKey::ExtraGameBestScore) : 0;
    // Only a strictly higher score counts: with a best of 500, another 500 is no record but 600
    // is. The old best has to be read before it is overwritten below.
    const bool newRecord = mScore > best;
    if (newRecord && mStatistics) {
        mStatistics->SetValue(StatisticKey::ExtraGameBestScore, mScore);
        mStatistics->Save();
    }
    if (ExtraGame::GameField* field = mGameField.get()) field->StopGame();
    ShowGameMenu(mScore, newRecord, true);
}

void ExtraGameForm::ShowGameMenu(int theScore, bool theIsNewRecord, bool theIsGameOver) {
    // Both callbacks run later than this call, so they hold a reference and test it before
    // touching the form.
    engine::Ref<ExtraGameForm> self(this);
    PopupForm::Show<ExtraGameMenuPopup>(
        "ExtraGameMenu",
        [self, theScore, theIsNewRecord, theIsGameOver](Form* theForm) {
            auto* menu = static_cast<ExtraGameMenuPopup*>(theForm);
            if (self) FadeMusic(self->_gameMusic.get(), 0.5f);
            // A game-over menu cannot be closed by the back key.
            menu->isBackHidable = !theIsGameOver;
            menu->SetScore(theScore);
            menu->SetIsNewRecord(theIsNewRecord);
            menu->SetIsGameOver(theIsGameOver);
        },
        [self](Form* theForm) {
            if (self) self->OnGameMenuDeactivate(theForm);
        });
}

void ExtraGameForm::OnGameMenuDeactivate(Form* theForm) {
    FadeMusic(_gameMusic.get(), 1.0f);
    // None leaves the round as it was; only the music volume has been restored.
    switch (static_cast<ExtraGameMenuPopup*>(theForm)->Result) {
    case ExtraGameMenuResult::Restart: Restart(); break;
    case ExtraGameMenuResult::Home:
        if (Kernel* kernel = Kernel::Singleton(); kernel && mSceneLoader)
            mSceneLoader->SwitchToScene(kernel->MainMenu, Scenes::MainMenu);
        break;
    case ExtraGameMenuResult::None: break;
    }
}

const engine::MethodTable* ExtraGameForm::methodTable() const {
    // Built on the first call on top of the base form's table and shared by later calls. The
    // strings are the names the methods are found by, so they must stay in step with whatever uses
    // them.
    static const engine::MethodTable table = engine::MethodTable(Form::methodTable())
                                                 .Add("OnSettingsButton", &ExtraGameForm::OnSettingsButton)
                                                 .Add("Restart", &ExtraGameForm::Restart);
    return &table;
}

} // namespace Game::Shapes::UI::Forms
