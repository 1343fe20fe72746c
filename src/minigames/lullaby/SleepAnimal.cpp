/*
 * Covers the animal on a tap, an upward drag or the controller's timer, and starts the sleeping
 * scene through `BeginSleep`. The controller's `isCovered` makes the three ways of covering count
 * once per round, and `ResetAnimal` opens the bed for the next one.
 */
#include "src/minigames/lullaby/SleepAnimal.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "src/minigames/drag/DragController.h"
#include "src/minigames/lullaby/LullabyController.h"
#include "src/minigames/lullaby/LullabySceneEffects.h"
#include "src/minigames/lullaby/LullabySoundsController.h"
#include "src/minigames/lullaby/LullabyTutorial.h"
#include "src/minigames/lullaby/SheepsPool.h"

void SleepAnimal::TakeProperties(Lullaby::LullabyController* controller) { _lullabyController = controller; }

void SleepAnimal::AnimalCover() {
    Lullaby::LullabyController* game = _lullabyController.get();
    if (!game || game->isCovered) return;
    // Set before `NextHintFinger`, which reads it to move on from the blanket.
    game->isCovered = true;
    if (engine::Animator* animal = game->animalAnimator.get()) animal->SetTrigger("Cover");
    if (LullabyTutorial* tutorial = LullabyTutorial::instance.get()) {
        if (engine::Animator* hint = tutorial->bedHint.get()) hint->SetTrigger("Hide");
        tutorial->NextHintFinger();
    }
    // The bed takes no more touches until `ResetAnimal`.
    if (engine::Collider2D* bed = bedCollider.get()) bed->SetEnabled(false);
}

void SleepAnimal::OnPointerClick(engine::PointerEventData&) { AnimalCover(); }

void SleepAnimal::OnBeginDrag(engine::PointerEventData& data) {
    // Drags are measured from this height, so the strength does not depend on where the finger
    // lands.
    _startDragY = DragController::GetTouchWorldPosition(data.pointerId).y;
    _strength = 0;
}

void SleepAnimal::OnDrag(engine::PointerEventData& data) {
    const float y = DragController::GetTouchWorldPosition(data.pointerId).y;
    const float height = static_cast<float>(engine::Screen::height());
    // The rise in world units is divided by the screen height in pixels: a rise of 5.4 at height
    // 1080 gives 5.4 / 1080 * 200 = 1. Downward drags come out negative, and a zero height gives
    // 0.
    _strength = height > 0 ? (y - _startDragY) / height * 200.0f : 0.0f;
    // Later drag events may pass the limit again, but `AnimalCover` ignores them.
    if (_strength > kCoverStrength) AnimalCover();
}

void SleepAnimal::PlayCoverSound() {
    if (LullabySoundsController* sounds = LullabySoundsController::instance.get()) sounds->PlayCover();
}

void SleepAnimal::BeginSleep() {
    if (LullabySceneEffects* effects = LullabySceneEffects::instance.get()) effects->Glow(true);
    if (SheepsPool* pool = SheepsPool::instance.get()) pool->ShowSheeps();
    if (LullabySoundsController* sounds = LullabySoundsController::instance.get()) sounds->PlaySleepSound(sleepClip.get());
}

void SleepAnimal::ResetAnimal() {
    if (engine::Collider2D* bed = bedCollider.get()) bed->SetEnabled(true);
}

const engine::MethodTable* SleepAnimal::methodTable() const {
    // Both methods are registered by name, so these strings must match what their callers use.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("PlayCoverSound", &SleepAnimal::PlayCoverSound)
                                                 .Add("BeginSleep", &SleepAnimal::BeginSleep);
    return &table;
}
