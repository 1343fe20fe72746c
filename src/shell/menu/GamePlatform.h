/*
 * Declares the tile that MenuSwipe moves and that leads to one game. Awake fills the component
 * references, while the content label ties the rest together: its string is the GameName, and it
 * keys the saved status, the AssetMaster check and the reported events. OnEnable and OnDisable
 * bracket the status coroutine. SetAnimationOffState and SwitchOnAnimator are the pair MenuSwipe
 * calls as tiles leave and reach the centre.
 */
#pragma once
// One game's tile in the menu carousel: title, play or download button, an idle animation
// with sounds, and the game's content label. A tap starts the game, opens the download popup
// or, offline, the connection popup.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetReference.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/appstate/EventParams.h"
#include "src/shell/menu/AssetMaster.h"

class GamePlatform : public engine::Behaviour {
public:
    struct ButtonsType {
        engine::Ref<engine::GameObject> playButton;
        engine::Ref<engine::GameObject> downloadButton;
        void ShowPlayButton();
        void ShowDownloadButton();
    };

    // When set, Awake records the game as downloaded without asking AssetMaster.
    bool isContentIncluded = false;
    // Indexed by the id given to PlayMenuSound.
    std::vector<engine::Ref<engine::AudioClip>> MenuSoundClip;
    engine::Ref<engine::SortingGroup> sortingGroup;
    engine::AssetReference sceneLoad;
    engine::AssetLabelReference labelReference;
    engine::Ref<engine::Canvas> buttonCanvas;
    engine::Ref<engine::Canvas> titleCanvas;
    ButtonsType buttonsType;
    engine::Ref<engine::AudioSource> _menuAudioSource;
    // World height of the title at rest, read in Awake; MoveTitle lowers the title from here.
    float _titlePosY = 0;
    std::string _animationParametreName = "Default";
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Image> _titleBgImage;
    engine::Ref<engine::Text> _titleBgText;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    // True from LullabyShowSheeps until the next SetAnimationOffState.
    bool _isSheepsPlayed = false;
    // MenuSwipe enables it for the centre tile and disables it beyond half a tile spacing.
    engine::Ref<engine::Collider2D> boxColider;
    engine::RoutineHandle _statusCheckRoutine;

    const std::string& GameName() const { return labelReference.labelString; }
    AssetStatus Status() const;
    void CheckStatus();
    void MoveTitle(float distance, float maxDistanceHeight, float maxFade);
    void PaintTitle(engine::Color colorBg, engine::Color colorText);
    void ChangeSortingOrder(int order);
    void SetAnimationOffState();
    void SwitchOnAnimator();
    void PlayMenuSound(int id);
    void LullabyShowSheeps();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& data) override;

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine StatusPoll();
    void StartGame(const EventParams& params);
};
