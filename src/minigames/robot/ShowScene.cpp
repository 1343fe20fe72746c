/*
 * Runs the end of the robot puzzle as a chain of UI states. ResetShowScene hides everything,
 * ShowAttachmentMenu opens the bar and slides in the apply button, ToShow shows the star and sets
 * a timer for the next button, and SwitchNextScene reports the game and calls the finale. The
 * collider goes on and off together with the menu. The method tables make the handlers reachable
 * by name, and SwitchToShow passes its calls on to the show and the background.
 */
#include "src/minigames/robot/ShowScene.h"

#include "engine/tween/Tweens.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/robot/AttachmentViewport.h"
#include "src/minigames/robot/BackgroundSwitcher.h"
#include "src/minigames/robot/PuzzleSoundController.h"
#include "src/minigames/robot/PuzzleTurtorial.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace {

engine::Tween AnchoredTo(engine::RectTransform* rect, engine::Vector2 to, float duration) {
    return engine::tween::To<engine::Vector2>(
        rect, [rect] { return rect->anchoredPosition(); }, [rect](engine::Vector2 v) { rect->SetAnchoredPosition(v); },
        to, duration);
}

} // namespace

void ShowScene::Awake() {
    instance = this;
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
}

void ShowScene::ResetShowScene() {
    ToggleApplyButton(false);
    if (engine::RectTransform* next = nextButton.get()) next->gameObject()->SetActive(false);
    if (engine::GameObject* star = yellowStar.get()) star->SetActive(false);
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    if (AttachmentViewport* bar = AttachmentViewport::instance.get()) {
        // Snapped into the hidden place without a slide, since a reset has nothing to animate.
        bar->transform()->SetLocalPosition({bar->hiddenX, bar->transform()->localPosition().y, 0});
        bar->gameObject()->SetActive(false);
    }
}

void ShowScene::ShowAttachmentMenu() {
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    if (AttachmentViewport* bar = AttachmentViewport::instance.get()) bar->SwitchAttachmentMenu(true);
    ToggleApplyButton(true);
    if (PuzzleTurtorial* finger = PuzzleTurtorial::instance.get()) finger->TutorialAttachment();
}

void ShowScene::HideAttachmentMenu() {
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    if (AttachmentViewport* bar = AttachmentViewport::instance.get()) bar->SwitchAttachmentMenu(false);
}

// Shown, the button slides to x = -510 in 0.3 s; hidden, it jumps back to x = 0 at once, which is
// where the next slide starts.
void ShowScene::ToggleApplyButton(bool on) {
    engine::RectTransform* apply = buttonAnimatePuzzle.get();
    if (!apply) return;
    if (on) {
        apply->gameObject()->SetActive(true);
        AnchoredTo(apply, {-510, apply->anchoredPosition().y}, 0.3f);
    } else {
        apply->gameObject()->SetActive(false);
        apply->SetAnchoredPosition({0, apply->anchoredPosition().y});
    }
}

void ShowScene::ToggleNextButton(bool on) {
    engine::RectTransform* next = nextButton.get();
    if (!next) return;
    if (on) {
        next->gameObject()->SetActive(true);
        AnchoredTo(next, {next->anchoredPosition().x, 0}, 0.3f);
        return;
    }
    // The object has to stay active until it has moved to y = 350, so it is switched off in the
    // callback, through a Ref in case it has been destroyed by then.
    engine::Ref<engine::GameObject> go(next->gameObject());
    AnchoredTo(next, {next->anchoredPosition().x, 350}, 0.5f).OnComplete([go] {
        if (engine::GameObject* g = go.get()) g->SetActive(false);
    });
}

void ShowScene::ToShow() {
    PuzzleSoundController::Once(&PuzzleSoundController::applySound);
    PuzzleTurtorial* finger = PuzzleTurtorial::instance.get();
    // Must come before TutorialNextButton, since hiding kills the pending call that the latter
    // creates.
    if (finger) finger->HideFinger();
    if (engine::GameObject* star = yellowStar.get()) {
        star->SetActive(true);
        engine::Ref<engine::GameObject> starRef(star);
        // The star is passed as a parameter and not captured: a coroutine copies its parameters
        // into its frame, while captures live in the temporary lambda, which is gone before the 4
        // s wait ends.
        StartCoroutine([](engine::Ref<engine::GameObject> s) -> engine::Routine {
            co_yield engine::WaitForSeconds(kStarTime);
            if (engine::GameObject* g = s.get()) g->SetActive(false);
        }(starRef));
    }
    // The finger waits 7 s, while the button comes at 6 s and slides for 0.3 s, so the finger
    // presses a button already in place.
    if (finger) finger->TutorialNextButton();
    // The hub's flag stays as it is: the puzzle's own tutorial runs again in a later round.
    UserPreferences::Instance()->SetTutorialPass(GlobalSceneManager::currentSceneName(), true);
    engine::tween::DelayedCall(this, kNextButtonDelay, [this] { ToggleNextButton(true); });
}

void ShowScene::SwitchNextScene() {
    // Stays empty when there is no hub or no current game; the event is sent all the same.
    std::string gameType;
    if (ChangeGames* hub = ChangeGames::instance.get())
        if (SceneController* game = hub->CurrentGame()) gameType = game->gameObject()->name;
    EventParams params{{"scene", Value(std::string_view(GlobalSceneManager::currentSceneName()))}, {"game_type", Value(std::string_view(gameType))}};
    AnalyticsManager::Instance()->SendEventAppMetrica("scene_completed", params);
    PuzzleSoundController::Once(&PuzzleSoundController::nextSceneSound);
    // Also cancels a finger still waiting, if the button was pressed before the 7 s were over.
    if (PuzzleTurtorial* finger = PuzzleTurtorial::instance.get()) finger->HideFinger();
    if (FinalParticlesController* finale = FinalParticlesController::instance.get()) finale->EnableRaccon();
    ToggleNextButton(false);
}

const engine::MethodTable* ShowScene::methodTable() const {
    // Starts from a copy of the base table, so inherited entries are kept; it is built once and
    // shared by all instances. The strings are the lookup names and don't follow a renamed method.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ToShow", &ShowScene::ToShow)
                                                 .Add("SwitchNextScene", &ShowScene::SwitchNextScene);
    return &table;
}

void SwitchToShow::SwitchBackground() {
    if (BackgroundSwitcher* backgrounds = BackgroundSwitcher::instance.get()) backgrounds->SwitchToShow();
}

const engine::MethodTable* SwitchToShow::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("PlayAnimation", &SwitchToShow::PlayAnimation)
                                                 .Add("HideAttachments", &SwitchToShow::HideAttachments)
                                                 .Add("SwitchBackground", &SwitchToShow::SwitchBackground);
    return &table;
}
