/*
 * Collects the games below this object, picks the one to show at the start and switches between
 * them on request. Awake fills the list that Start and every later lookup index into, and
 * currentScene says which entry is running. A switch closes the old game fully before the new one
 * is activated and played.
 */
#include "src/minigames/hub/ChangeGames.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/hub/FinalParticlesController.h"
#include "src/minigames/hub/SelecterMove.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

void ChangeGames::Awake() {
    scenes.clear();
    for (SceneController* game : gameObject()->GetComponentsInChildren<SceneController>(true)) scenes.emplace_back(game);
    UserPreferences* prefs = UserPreferences::Instance();
    prefs->SettrackFinishCount(prefs->trackFinishCount() + 1);
    if (!instance) instance = this;
}

void ChangeGames::Start() {
    isPassTutorial = UserPreferences::Instance()->GetTutorialPass(GlobalSceneManager::currentSceneName());
    // Each game takes its component properties before any of them is played.
    for (auto& game : scenes)
        if (SceneController* g = game.get()) g->TakeComponentProperties();
    // Searching from the end makes the highest active index win: with games 0 and 2 active, game 2
    // is current. If none is active, currentScene keeps its value.
    for (int i = static_cast<int>(scenes.size()) - 1; i >= 0; --i) {
        SceneController* g = scenes[static_cast<size_t>(i)].get();
        if (g && g->gameObject()->activeSelf()) {
            currentScene = i;
            break;
        }
    }
    if (SceneController* g = CurrentGame()) g->PlayScene();
}

SceneController* ChangeGames::CurrentGame() const {
    // The bounds check also covers an empty list, where the default index 0 has no entry.
    if (currentScene < 0 || currentScene >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(currentScene)].get();
}

void ChangeGames::LoadScene(int sceneId) {
    if (sceneId == currentScene || FinalParticlesController::IsPlay) return;
    if (sceneId < 0 || sceneId >= static_cast<int>(scenes.size())) return;
    // Listeners still see the old game as current, since currentScene changes further down.
    RestartAction.Raise();
    if (SceneController* old = CurrentGame()) {
        // Reset comes before deactivation, so the old game is still active while it restores
        // itself.
        old->ResetScene();
        old->gameObject()->SetActive(false);
        old->SetEnabled(false);
    }
    // The old game's tweens end here, unfinished; the selector's and the new game's start after.
    engine::tween::KillAll();
    if (SelecterMove* selector = SelecterMove::instance.get()) selector->MoveSelecter(sceneId);
    // Set before the lookup and PlayScene: CurrentGame must return the new game, and TutorialDue
    // reads this index.
    currentScene = sceneId;
    if (SceneController* game = CurrentGame()) {
        game->gameObject()->SetActive(true);
        game->SetEnabled(true);
        game->PlayScene();
    }
}

int ChangeGames::NextSceneIndex() const {
    const int count = static_cast<int>(scenes.size());
    // Avoids a remainder by zero when there are no games.
    if (count == 0) return 0;
    // With five games, index 3 leads to 4, and 4 leads back to 0.
    return (currentScene + 1) % count;
}

const engine::MethodTable* ChangeGames::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("LoadScene", &ChangeGames::LoadScene);
    return &table;
}
