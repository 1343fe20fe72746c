/*
 * Keeps a game tile's buttons, title, animation and tap behaviour in line with its content status
 * and its place in the carousel. While the tile is enabled, a coroutine polls the status and swaps
 * the buttons until the content is downloaded. MenuSwipe drives the rest from outside: it moves
 * the title by distance and switches the tile between a resting and an animated state. A tap
 * reaches StartGame directly or through DownloadPopup, which gets it as its completion; StartGame
 * then loads the scene and leaves MenuSwipe::IsFromGames set for the next menu.
 */
#include "src/shell/menu/GamePlatform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/menu/LullabyTileSheep.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/scenery/NightMode.h"
#include "src/shell/popups/UIController.h"

void GamePlatform::ButtonsType::ShowPlayButton() {
    // The other button goes off first, so the switch itself never leaves both active.
    if (engine::GameObject* d = downloadButton.get()) d->SetActive(false);
    if (engine::GameObject* p = playButton.get()) p->SetActive(true);
}

void GamePlatform::ButtonsType::ShowDownloadButton() {
    if (engine::GameObject* p = playButton.get()) p->SetActive(false);
    if (engine::GameObject* d = downloadButton.get()) d->SetActive(true);
}

void GamePlatform::Awake() {
    _menuAudioSource = GetComponent<engine::AudioSource>();
    boxColider = GetComponent<engine::Collider2D>();
    _animator = GetComponent<engine::Animator>();
    if (engine::Canvas* title = titleCanvas.get()) {
        // The resting height MoveTitle measures from, so it has to be read before the title is
        // first moved.
        _titlePosY = title->transform()->position().y;
        _canvasGroup = title->GetComponent<engine::CanvasGroup>();
        _titleBgImage = title->GetComponentInChildren<engine::Image>(true);
        _titleBgText = title->GetComponentInChildren<engine::Text>(true);
    }
    // Included content is recorded as available at once, which lets OnPointerClick go straight to
    // StartGame.
    if (isContentIncluded) UserPreferences::Instance()->SetStatusOfAttraction(GameName(), true);
}

// AssetMaster decides when present. Otherwise the flag saved under the game's label stands in, and
// it can only tell Downloaded from None.
AssetStatus GamePlatform::Status() const {
    if (AssetMaster* master = AssetMaster::Instance.get()) return master->CheckAsset(labelReference);
    return UserPreferences::Instance()->GetStatusOfAttraction(GameName()) ? AssetStatus::Downloaded : AssetStatus::None;
}

void GamePlatform::CheckStatus() {
    if (Status() == AssetStatus::Downloaded) buttonsType.ShowPlayButton();
    else buttonsType.ShowDownloadButton();
}

void GamePlatform::OnEnable() {
    CheckStatus();
    // MenuSwipe switches tiles on and off as they scroll, so this runs repeatedly; stopping the
    // old poll first keeps it to one per tile.
    StopCoroutine(_statusCheckRoutine);
    _statusCheckRoutine = StartCoroutine(StatusPoll());
}

void GamePlatform::OnDisable() { StopCoroutine(_statusCheckRoutine); }
void GamePlatform::OnDestroy() { StopCoroutine(_statusCheckRoutine); }

engine::Routine GamePlatform::StatusPoll() {
    CheckStatus();
    co_yield engine::WaitForEndOfFrame{};
    while (true) {
        CheckStatus();
        co_yield engine::WaitForEndOfFrame{};
        if (Status() == AssetStatus::Downloaded) co_return;
        // The random pause of up to 0.15 s keeps tiles enabled in the same frame from polling in
        // step.
        co_yield engine::WaitForSeconds(engine::Random::Range(0.0f, 0.15f));
    }
}

// MenuSwipe passes 3 and 2: at distance 1 the alpha is 1 - 1/2 = 0.5 and the title sits 1/3 below
// its resting height; from distance 2 on it is invisible. Neither divisor may be zero.
void GamePlatform::MoveTitle(float distance, float maxDistanceHeight, float maxFade) {
    if (engine::CanvasGroup* group = _canvasGroup.get()) group->alpha = std::clamp(1 - distance / maxFade, 0.0f, 1.0f);
    engine::Canvas* title = titleCanvas.get();
    if (!title) return;
    engine::Vector3 p = title->transform()->position();
    // std::clamp requires an upper bound no lower than its lower one, hence the max: a negative
    // resting height yields 0 instead of undefined behaviour.
    p.y = std::clamp(_titlePosY - distance / maxDistanceHeight, 0.0f, std::max(0.0f, _titlePosY));
    title->transform()->SetPosition(p);
}

namespace {
// Joins the sequence shared through NightMode, so the title changes colour together with whatever
// else is in it. An absent graphic adds nothing.
void JoinColourTween(engine::Graphic* graphic, engine::Color colour) {
    if (!graphic) return;
    NightMode::SequenceColor.Join(engine::tween::To<engine::Color>(
        graphic, [graphic] { return graphic->color(); }, [graphic](engine::Color c) { graphic->SetColor(c); }, colour,
        NightMode::TimeTransition));
}
} // namespace

void GamePlatform::PaintTitle(engine::Color colorBg, engine::Color colorText) {
    JoinColourTween(_titleBgImage.get(), colorBg);
    JoinColourTween(_titleBgText.get(), colorText);
}

// Buttons and title sit one step above the tile. A resting tile uses 8 and 9 and the animated one
// 11 and 12, which ranks it over its resting neighbours.
void GamePlatform::ChangeSortingOrder(int order) {
    if (engine::SortingGroup* g = sortingGroup.get()) g->sortingOrder = order;
    if (engine::Canvas* c = buttonCanvas.get()) c->sortingOrder = order + 1;
    if (engine::Canvas* c = titleCanvas.get()) c->sortingOrder = order + 1;
}

void GamePlatform::SetAnimationOffState() {
    ChangeSortingOrder(8);
    if (engine::AudioSource* source = _menuAudioSource.get()) {
        source->Stop();
        source->SetEnabled(false);
    }
    engine::Animator* animator = _animator.get();
    if (animator) {
        // Starts at 1: layer 0 is the base layer and keeps its weight.
        for (int layer = 1; layer < animator->layerCount(); ++layer) animator->SetLayerWeight(layer, 0);
        if (animator->isActiveAndEnabled()) animator->Play(_animationParametreName);
    }
    // The sheep are reached through one shared registration, so only a tile that sent them walking
    // puts them back.
    if (_isSheepsPlayed) {
        if (LullabyTileSheep* sheep = LullabyTileSheep::live()) sheep->ResetSheeps();
        _isSheepsPlayed = false;
    }
    if (animator) {
        animator->Rebind();
        animator->SetEnabled(false);
    }
}

// Enables the audio source and animator that SetAnimationOffState disabled, but starts no clip
// itself.
void GamePlatform::SwitchOnAnimator() {
    ChangeSortingOrder(11);
    if (engine::AudioSource* source = _menuAudioSource.get()) source->SetEnabled(true);
    if (engine::Animator* animator = _animator.get()) animator->SetEnabled(true);
}

void GamePlatform::PlayMenuSound(int id) {
    engine::AudioSource* source = _menuAudioSource.get();
    // Ids outside the clip list are ignored, and so is any sound while the source is disabled,
    // which keeps a resting tile silent.
    if (!source || !source->enabled() || id < 0 || id >= static_cast<int>(MenuSoundClip.size())) return;
    source->PlayOneShot(MenuSoundClip[static_cast<size_t>(id)]);
}

void GamePlatform::LullabyShowSheeps() {
    _isSheepsPlayed = true;
    if (LullabyTileSheep* sheep = LullabyTileSheep::live()) sheep->ShowSheeps();
}

void GamePlatform::OnPointerClick(engine::PointerEventData&) {
    // A click that belongs to a swipe must not open a game.
    if (MenuSwipe* menu = MenuSwipe::instance.get(); menu && menu->isDragging) return;
    EventParams params{{"game_type", Value(GameName())}};
    UserPreferences::Instance()->TutorialSendEvent("tut_Main_menu_tap_button", params);
    // The saved flag is checked before the network, so a game already on the device starts offline
    // too.
    if (UserPreferences::Instance()->GetStatusOfAttraction(GameName())) {
        StartGame(params);
        return;
    }
    UIController* ui = UIController::instance.get();
    if (Misc::InternetAvailable()) {
        AssetStatus status = Status();
        if (status == AssetStatus::Downloaded) return;
        DownloadPopup* popup = ui ? ui->downloadPopup.get() : nullptr;
        if (!popup) return;
        // params is copied into the completion because it runs after this call has returned; the
        // start event then reports the same game_type as the tap.
        popup->Show(labelReference, engine::IfAlive(this, [params](GamePlatform* tile) { tile->StartGame(params); }));
        return;
    }
    if (ui)
        if (BasePopup* connection = ui->connectionPopup.get()) connection->Show();
}

void GamePlatform::StartGame(const EventParams& params) {
    // A second tap while the game's scene loads would be refused by the scene manager; it is
    // no second start either, so it reports nothing.
    GlobalSceneManager* running = GlobalSceneManager::instance.get();
    if (running && running->_isLoading) {
        engine::Debug::Log("GamePlatform: " + GameName() + " is already starting");
        return;
    }
    AnalyticsManager::Instance()->SendEventAppMetrica("start_game", params);
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->LoadScene(sceneLoad, nullptr, nullptr, true);
    // Makes MenuSwipe::PlacePlatforms move on to the next tile when the menu is set up again.
    MenuSwipe::IsFromGames = true;
}

const engine::MethodTable* GamePlatform::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("PlayMenuSound", &GamePlatform::PlayMenuSound)
                                                 .Add("LullabyShowSheeps", &GamePlatform::LullabyShowSheeps)
                                                 .Add("CheckStatus", &GamePlatform::CheckStatus);
    return &table;
}
