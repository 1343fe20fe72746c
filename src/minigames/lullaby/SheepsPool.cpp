/*
 * Sends its sheep along one shared path with staggered delays, returns them to rest, and turns a
 * click into a press on one sheep. `Start` copies `isMenu` to the sheep, which decides whether a
 * tap touches the tutorial.
 */
#include "src/minigames/lullaby/SheepsPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"

void SheepsPool::Start() {
    if (isMenu && !paths.empty()) _defaultPosition = paths.front();
    for (auto& sheep : sheepController)
        if (SheepController* s = sheep.get()) s->isMenu = isMenu;
}

void SheepsPool::ShowSheeps() {
    float delay = isMenu ? 0.0f : 1.0f;
    const float step = isMenu ? 2.0f : 3.0f;
    for (auto& sheep : sheepController) {
        if (SheepController* s = sheep.get()) s->MoveSheep(paths, delay, timeTween);
        // The delay grows for an empty slot too, so the other sheep keep their times.
        delay += step;
    }
    if (engine::AudioSource* sound = startShowSound.get()) sound->Play();
}

void SheepsPool::ResetSheeps() {
    for (auto& sheep : sheepController) {
        SheepController* s = sheep.get();
        if (!s) continue;
        // Stopping comes first; a running walk would move the sheep off its rest position again.
        s->ResetSheep();
        if (isMenu) s->transform()->SetLocalPosition(_defaultPosition);
        else s->transform()->SetPosition(_defaultPosition);
    }
}

void SheepsPool::OnPointerClick(engine::PointerEventData& data) {
    // The hit under the press, not the pool that handles the click.
    engine::GameObject* hit = data.pointerPressRaycast.gameObject.get();
    // Without a raycast hit, the event's current object is used instead.
    if (!hit) hit = data.currentObject();
    if (!hit) return;
    if (auto* sheep = hit->GetComponentInParent<SheepController>()) sheep->PressSheep();
}
