/*
 * Offers stickers on moving platforms and readies the car for stamping. Each platform shuffles its
 * stickers once, then works through a queue of indices that never runs down, because an index
 * taken from the front goes straight to the back. A new sticker is made hidden, the platform
 * drops, the sticker is shown at the bottom, and it can be touched only after the platform has
 * risen again. The department keeps the list of platforms and finds one by sticker type.
 */
#include "src/cars/garage/StickerDepartment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "src/cars/core/CarView.h"
#include "src/cars/garage/DragableSticker.h"
#include "src/cars/garage/PaintDepartment.h"
#include "src/foundation/RandomizeExtensions.h"

namespace cars::garage {

using engine::GameObject;

void StickerDepartment::Awake() {
    instance = this;
    // A stamp still bouncing when the last garage unloaded never counted down.
    DragableSticker::stickersStack = 0;
    FindStickerPlatforms();
}

void StickerDepartment::FindStickerPlatforms() {
    _stickerPlatforms.clear();
    for (StickerPlatform* p : engine::FindObjectsOfType<StickerPlatform>(true)) _stickerPlatforms.emplace_back(p);
}

void StickerDepartment::PrepareCar() {
    // The body outline is set before the canvas check, so the car gets it even when there is no
    // paint surface.
    ShapeBodyFromSprite(core::CarView::instance.get());
    PaintDepartment* paint = PaintDepartment::instance.get();
    paint::Glimbrush* canvas = paint ? paint->glimbrush.get() : nullptr;
    if (!canvas) return;
    canvas->SetEnabled(true);
    canvas->UsePaster(defaultTexture.get(), false);
}

StickerPlatform* StickerDepartment::GetStickerPlatform(const std::string& stickerType) const {
    // Platforms that are gone are skipped and the first match wins; callers must expect null when
    // no platform has the type.
    for (const auto& p : _stickerPlatforms)
        if (StickerPlatform* platform = p.get(); platform && platform->stickerType == stickerType) return platform;
    return nullptr;
}

// ---- StickerPlatform ----

void StickerPlatform::Start() {
    RandomizeExtensions::Shuffle(_stickers);
    AddStickersToQueue();
    CreateNextSticker();
}

// The queue holds positions in `_stickers`, so that list must not be reordered or shortened once
// the queue is filled.
void StickerPlatform::AddStickersToQueue() {
    _stickersKeysQueue.clear();
    for (int i = 0; i < static_cast<int>(_stickers.size()); ++i) _stickersKeysQueue.push_back(i);
}

GameObject* StickerPlatform::InstantiateNewUpgrade(int index) {
    GameObject* source = _stickers[static_cast<std::size_t>(index)].get();
    if (!source) return nullptr;
    GameObject* sticker = engine::Instantiate(source, transform(), false);
    if (auto* drag = sticker->GetComponent<DragableSticker>()) {
        drag->key = sticker->name;
        drag->type = stickerType;
    }
    sticker->SetActive(false);
    // The collider stays off until the rise in CreateNextSticker ends, so a sticker cannot be
    // picked up while its platform moves.
    if (auto* collider = sticker->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    return sticker;
}

void StickerPlatform::CreateNextSticker() {
    if (_stickersKeysQueue.empty()) return;
    const int index = _stickersKeysQueue.front();
    _stickersKeysQueue.pop_front();
    // With 0, 1, 2 queued, index 0 is used and the queue becomes 1, 2, 0.
    _stickersKeysQueue.push_back(index);
    GameObject* sticker = InstantiateNewUpgrade(index);
    if (!sticker) return;
    engine::Ref<GameObject> ref(sticker);
    engine::Ref<StickerPlatform> self(this);
    PopIn([ref, self] {
        GameObject* s = ref.get();
        StickerPlatform* platform = self.get();
        if (!s || !platform) return;
        s->SetActive(true);
        if (engine::Animator* a = platform->pin.get(); a && a->runtimeAnimatorController()) a->Play("pinAppear");
        platform->PopUp([ref] {
            if (GameObject* up = ref.get())
                if (auto* collider = up->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
        });
    });
}

void StickerPlatform::PopIn(std::function<void()> onComplete) {
    if (engine::Animator* a = pin.get(); a && a->runtimeAnimatorController())
        a->Play("pinFall" + std::to_string(engine::Random::Range(1, 5)));
    // PopUp returns to this height, so PopIn must start from the resting position. From y 100 the
    // platform drops to -400 and comes back to 100; a PopIn begun at -400 would make that the new
    // resting height.
    _platformStartYPosition = transform()->localPosition().y;
    engine::tween::LocalMoveY(transform(), _platformStartYPosition - 500, 0.3f).OnComplete(std::move(onComplete));
}

void StickerPlatform::PopUp(std::function<void()> onComplete) {
    engine::tween::LocalMoveY(transform(), _platformStartYPosition, 0.3f).OnComplete(std::move(onComplete));
}

} // namespace cars::garage
