/*
 * Drives both menus from plain fields: setters and buttons change a field and call
 * InvalidateState, and OnUpdateState writes the fields to the widgets. Result holds the player's
 * choice and is set before Hide is called. OnExpose puts the fields back to their starting values,
 * so levels, score and flags have to be set after it. The stars wait for OnAppear, when the
 * slide-in has ended, and are shown only for a completed level or a new record.
 */
#include "src/shapes/ui/popups/GameMenuPopups.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"

namespace Game::Shapes::Ui::Popups {

namespace {
void SetShown(const engine::Ref<engine::Button>& theButton, bool theShown) {
    if (theButton) theButton->gameObject()->SetActive(theShown);
}
void SetPressable(const engine::Ref<engine::Button>& theButton, bool thePressable) {
    if (theButton) theButton->SetInteractable(thePressable);
}
} // namespace

// Exactly one of play next, replay and play is shown. With 10 levels and level 3 just completed,
// the menu starts with play next; pressing next makes it level 4 and changed, so play is shown;
// going back to 3 gives replay, as the changed flag stays set. Completing level 10 gives replay,
// because no level comes after it.
LevelMenuButtons ComputeLevelMenuButtons(int theMaxLevelId, int theLevelId, int theCurrentLevelId, bool theIsLevelComplete,
                                         bool theIsLevelChanged) {
    LevelMenuButtons b;
    b.prevInteractable = theLevelId > 1 && theMaxLevelId > 1;
    b.closeInteractable = !theIsLevelComplete;
    b.nextInteractable = theLevelId < theMaxLevelId;
    b.playNextShown = theIsLevelComplete && !theIsLevelChanged && theLevelId < theMaxLevelId;
    b.replayShown = theLevelId == theCurrentLevelId && !b.playNextShown;
    b.playShown = theLevelId != theCurrentLevelId && !b.playNextShown;
    return b;
}

// ---- level menu ----

void MainGameMenuPopup::SetMaxLevelId(int theValue) {
    if (theValue == mMaxLevelId) return;
    mMaxLevelId = theValue;
    InvalidateState();
}

void MainGameMenuPopup::SetLevelId(int theValue) {
    // The upper limit applies first, so the maximum must be set before the level: with the maximum
    // still 0, a request for 5 becomes min(5, 0) = 0 and then 1.
    const int held = std::max(1, std::min(theValue, mMaxLevelId));
    if (held == mLevelId) return;
    mLevelId = held;
    InvalidateState();
}

void MainGameMenuPopup::SetCurrentLevelId(int theValue) {
    if (theValue == mCurrentLevelId) return;
    mCurrentLevelId = theValue;
    InvalidateState();
}

void MainGameMenuPopup::SetIsLevelComplete(bool theValue) {
    if (theValue == mIsLevelComplete) return;
    mIsLevelComplete = theValue;
    InvalidateState();
}

void MainGameMenuPopup::OnExpose() {
    PopupForm::OnExpose();
    mIsLevelChanged = false;
    mIsLevelComplete = false;
    mMaxLevelId = mLevelId = mCurrentLevelId = 0;
    Result = GameMenuResult::None;
    if (_starsView) _starsView->Expose();
}

void MainGameMenuPopup::OnDispose() {
    if (_starsView) _starsView->Dispose();
    PopupForm::OnDispose();
}

void MainGameMenuPopup::OnActivate() {
    // Above the screens, whatever the stack order gives.
    if (_canvas) _canvas->sortingOrder = SortingOrder;
    PopupForm::OnActivate();
}

void MainGameMenuPopup::OnAppear() {
    PopupForm::OnAppear();
    if (mIsLevelComplete && _starsView) _starsView->ShowStars();
}

void MainGameMenuPopup::OnUpdateState() {
    const LevelMenuButtons b = Buttons();
    SetPressable(mPrevLevelButton, b.prevInteractable);
    SetPressable(mCloseButton, b.closeInteractable);
    SetPressable(mNextLevelButton, b.nextInteractable);
    if (mLevelText) mLevelText->SetText(std::to_string(mLevelId));
    SetShown(mPlayNextButton, b.playNextShown);
    SetShown(mReplayButton, b.replayShown);
    SetShown(mPlayButton, b.playShown);
}

void MainGameMenuPopup::HideStars() {
    if (_starsView) _starsView->HideStars();
}

void MainGameMenuPopup::OnNextLevelButton() {
    SetLevelId(mLevelId + 1);
    mIsLevelChanged = true;
    // SetLevelId makes this call before the changed flag is set, and not at all when the number is
    // held at the limit. The flag takes part in choosing the play button, so the state is
    // invalidated again.
    InvalidateState();
    HideStars();
}

void MainGameMenuPopup::OnPrevLevelButton() {
    SetLevelId(mLevelId - 1);
    mIsLevelChanged = true;
    InvalidateState();
    HideStars();
}

void MainGameMenuPopup::OnHomeButton() {
    Result = GameMenuResult::Home;
    Hide();
    HideStars();
}

void MainGameMenuPopup::OnPlayButton() {
    Result = GameMenuResult::Start;
    Hide();
    HideStars();
}

void MainGameMenuPopup::OnPlayNextButton() {
    Result = GameMenuResult::Start;
    // The button is shown only below the maximum, so the step isn't cut off: after completing
    // level 3 this starts 4.
    SetLevelId(mLevelId + 1);
    Hide();
    HideStars();
}

const engine::MethodTable* MainGameMenuPopup::methodTable() const {
    // Built once, on the first call, from the popup base's table, so "Hide" stays available beside
    // these names.
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable())
                                                 .Add("OnNextLevelButton", &MainGameMenuPopup::OnNextLevelButton)
                                                 .Add("OnPrevLevelButton", &MainGameMenuPopup::OnPrevLevelButton)
                                                 .Add("OnHomeButton", &MainGameMenuPopup::OnHomeButton)
                                                 .Add("OnPlayButton", &MainGameMenuPopup::OnPlayButton)
                                                 .Add("OnPlayNextButton", &MainGameMenuPopup::OnPlayNextButton);
    return &table;
}

// ---- endless menu ----

void ExtraGameMenuPopup::SetScore(int theValue) {
    if (theValue == mScore) return;
    mScore = theValue;
    InvalidateState();
}

void ExtraGameMenuPopup::SetIsNewRecord(bool theValue) {
    if (theValue == mIsNewRecord) return;
    mIsNewRecord = theValue;
    InvalidateState();
}

void ExtraGameMenuPopup::SetIsGameOver(bool theValue) {
    if (theValue == mIsGameOver) return;
    mIsGameOver = theValue;
    InvalidateState();
}

void ExtraGameMenuPopup::OnExpose() {
    PopupForm::OnExpose();
    mIsNewRecord = false;
    mIsGameOver = false;
    // The lowest int stands for no score yet, so that a first score of 0 still differs and gets
    // past the equality check in SetScore.
    mScore = INT_MIN;
    Result = ExtraGameMenuResult::None;
    if (_starsView) _starsView->Expose();
}

void ExtraGameMenuPopup::OnDispose() {
    if (_starsView) _starsView->Dispose();
    PopupForm::OnDispose();
}

void ExtraGameMenuPopup::OnAppear() {
    PopupForm::OnAppear();
    if (mIsNewRecord && _starsView) _starsView->ShowStars();
}

void ExtraGameMenuPopup::OnUpdateState() {
    if (mScoreText) mScoreText->SetText(std::to_string(mScore));
    // Game over takes the close button away altogether, where the level menu keeps it visible but
    // not pressable.
    if (_closeButton) _closeButton->gameObject()->SetActive(!mIsGameOver);
}

void ExtraGameMenuPopup::OnHomeButton() {
    Result = ExtraGameMenuResult::Home;
    Hide();
}

void ExtraGameMenuPopup::OnRestartButton() {
    Result = ExtraGameMenuResult::Restart;
    Hide();
}

const engine::MethodTable* ExtraGameMenuPopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable())
                                                 .Add("OnHomeButton", &ExtraGameMenuPopup::OnHomeButton)
                                                 .Add("OnRestartButton", &ExtraGameMenuPopup::OnRestartButton);
    return &table;
}

} // namespace Game::Shapes::Ui::Popups
