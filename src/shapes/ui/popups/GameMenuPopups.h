/*
 * Holds the state of both menus and declares how it is changed. Levels, score and flags come in
 * through the setters once the popup is exposed, and the player's choice goes out in Result.
 * Buttons works out the level menu's button state from the held fields alone, through a free
 * function, so the rules need neither a scene nor widgets.
 */
#pragma once
// The two game menus: the level game's menu (pause or level complete, with a level chooser)
// and the endless game's menu (pause or game over, with the score).

#include <climits>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/shapes/ui/components/StarsView.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace Game::Shapes::Ui::Popups {

// None stays when the menu is hidden without a choice. Start doesn't say which level to run;
// LevelId does.
enum class GameMenuResult { None = 0, Home = 1, Start = 2 };
enum class ExtraGameMenuResult { None = 0, Home = 1, Restart = 2 };

// Which of the level menu's buttons can be pressed and which are shown.
struct LevelMenuButtons {
    bool prevInteractable = false;
    bool closeInteractable = false;
    bool nextInteractable = false;
    bool playNextShown = false;
    bool replayShown = false;
    bool playShown = false;
    // Compares field by field, and a field added later joins the comparison without further work.
    bool operator==(const LevelMenuButtons&) const = default;
};
LevelMenuButtons ComputeLevelMenuButtons(int theMaxLevelId, int theLevelId, int theCurrentLevelId, bool theIsLevelComplete,
                                         bool theIsLevelChanged);

class MainGameMenuPopup : public PopupForm {
public:
    static constexpr int SortingOrder = 50;

    engine::Ref<engine::Button> mNextLevelButton;
    engine::Ref<engine::Button> mPrevLevelButton;
    engine::Ref<engine::Button> mReplayButton;
    engine::Ref<engine::Button> mPlayButton;
    engine::Ref<engine::Button> mPlayNextButton;
    engine::Ref<engine::Button> mCloseButton;
    engine::Ref<engine::Text> mLevelText;
    // UI here is Game::Shapes::UI, a different namespace from the Ui that holds these menus.
    engine::Ref<UI::Components::StarsView> _starsView;
    engine::Ref<engine::Canvas> _canvas;

    int MaxLevelId() const { return mMaxLevelId; }
    // LevelId isn't adjusted here, so set the maximum first and the level after it.
    void SetMaxLevelId(int theValue);
    int LevelId() const { return mLevelId; }
    // Held between 1 and MaxLevelId.
    void SetLevelId(int theValue);
    // The level that replay refers to; the next and previous buttons move LevelId and leave this
    // one alone.
    int CurrentLevelId() const { return mCurrentLevelId; }
    void SetCurrentLevelId(int theValue);
    bool IsLevelComplete() const { return mIsLevelComplete; }
    void SetIsLevelComplete(bool theValue);
    // Set by the next and previous buttons and cleared only on expose, so returning to the level
    // shown first doesn't clear it.
    bool IsLevelChanged() const { return mIsLevelChanged; }
    GameMenuResult Result = GameMenuResult::None;

    void OnNextLevelButton();
    void OnPrevLevelButton();
    void OnHomeButton();
    void OnPlayButton();
    void OnPlayNextButton();

    LevelMenuButtons Buttons() const {
        return ComputeLevelMenuButtons(mMaxLevelId, mLevelId, mCurrentLevelId, mIsLevelComplete, mIsLevelChanged);
    }
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnUpdateState() override;
    void OnActivate() override;
    void GotTop() override { InvalidateState(); }
    void OnAppear() override;

private:
    void HideStars();

    int mMaxLevelId = 0;
    int mLevelId = 0;
    int mCurrentLevelId = 0;
    bool mIsLevelComplete = false;
    bool mIsLevelChanged = false;
};

class ExtraGameMenuPopup : public PopupForm {
public:
    engine::Ref<engine::Text> mScoreText;
    engine::Ref<UI::Components::StarsView> _starsView;
    engine::Ref<engine::Button> _closeButton;

    int Score() const { return mScore; }
    void SetScore(int theValue);
    bool IsNewRecord() const { return mIsNewRecord; }
    void SetIsNewRecord(bool theValue);
    bool IsGameOver() const { return mIsGameOver; }
    void SetIsGameOver(bool theValue);
    ExtraGameMenuResult Result = ExtraGameMenuResult::None;

    void OnHomeButton();
    void OnRestartButton();
    const engine::MethodTable* methodTable() const override;

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnUpdateState() override;
    void OnAppear() override;

private:
    // INT_MIN marks that no score has been set; OnExpose puts it back each time.
    int mScore = INT_MIN;
    bool mIsNewRecord = false;
    bool mIsGameOver = false;
};

} // namespace Game::Shapes::Ui::Popups
