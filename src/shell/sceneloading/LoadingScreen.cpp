/*
 * Swaps the scene's canvases for the loading content and blocks touches meanwhile; Hide undoes
 * both.
 */
#include "src/shell/sceneloading/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "src/shell/sceneloading/LockTouches.h"

namespace {
void SetAllCanvasesEnabled(bool on) {
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>()) canvas->SetEnabled(on);
}
} // namespace

void LoadingScreen::Show() {
    LockTouches::Lock();
    SetAllCanvasesEnabled(false);
    if (engine::GameObject* c = content.get()) c->SetActive(true);
}

void LoadingScreen::Hide() {
    LockTouches::Unlock();
    // Show keeps no earlier states, so a canvas that was already off before it is switched on too.
    SetAllCanvasesEnabled(true);
    if (engine::GameObject* c = content.get()) c->SetActive(false);
}
