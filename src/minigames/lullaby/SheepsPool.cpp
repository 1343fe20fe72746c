#include "src/minigames/lullaby/SheepsPool.h"

#include "engine/core/Transform.h"

void SheepsPool::ShowSheeps() {
    float delay = isMenu ? 0.0f : 1.0f;
    const float step = isMenu ? 2.0f : 3.0f;
    for (auto& sheep : sheepController) {
        if (SheepController* s = sheep.get()) s->MoveSheep(paths, delay, timeTween);
        delay += step;
    }
    if (engine::AudioSource* sound = startShowSound.get()) sound->Play();
}

void SheepsPool::ResetSheeps() {
    for (auto& sheep : sheepController) {
        SheepController* s = sheep.get();
        if (!s) continue;
        s->ResetSheep();
        if (isMenu) s->transform()->SetLocalPosition(_defaultPosition);
        else s->transform()->SetPosition(_defaultPosition);
    }
}
