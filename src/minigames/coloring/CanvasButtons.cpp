/*
 * Connects the painting scene's buttons to the canvas and the screen. Undo and redo work in two
 * halves: Start hooks up the click, and Update asks the canvas each frame whether the step is
 * possible. The others act once per click or tap and keep no state of their own.
 */
#include "src/minigames/coloring/CanvasButtons.h"

#include "engine/content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Hestrovi::UI {

namespace {
constexpr const char* kNoCanvas = "you have to provide link to the Canvas for this component";
}

void UndoActiveButtonController::Start() {
    if (!Canvas) engine::Debug::LogError(kNoCanvas, gameObject());
    button = GetComponent<engine::Button>();
    // The listener holds a Ref and checks it on each click, so it does nothing once the controller
    // is gone.
    engine::Ref<UndoActiveButtonController> self(this);
    if (engine::Button* b = button.get())
        b->onClick.AddListener([self] {
            if (UndoActiveButtonController* c = self.get())
                if (engine::coloring::ColoringCanvas* canvas = c->Canvas.get()) canvas->Undo();
        });
}

void UndoActiveButtonController::Update() {
    // Polling picks up each change in the undo history without a notification; with no canvas the
    // button stays disabled.
    if (engine::Button* b = button.get()) b->SetInteractable(Canvas && Canvas->CanUndo());
}

void RedoActiveButtonController::Start() {
    if (!Canvas) engine::Debug::LogError(kNoCanvas, gameObject());
    button = GetComponent<engine::Button>();
    engine::Ref<RedoActiveButtonController> self(this);
    if (engine::Button* b = button.get())
        b->onClick.AddListener([self] {
            if (RedoActiveButtonController* c = self.get())
                if (engine::coloring::ColoringCanvas* canvas = c->Canvas.get()) canvas->Redo();
        });
}

void RedoActiveButtonController::Update() {
    // As with undo, a missing canvas leaves the button disabled.
    if (engine::Button* b = button.get()) b->SetInteractable(Canvas && Canvas->CanRedo());
}

void OpenSceneOnClickController::OnPointerClick(engine::PointerEventData&) { Open(); }

void OpenSceneOnClickController::Open() {
    // Drops the selected page before leaving, so the choice doesn't carry over into the next
    // scene.
    engine::coloring::ColoringKit::ClearSelectedPage();
    engine::Content::LoadSceneAsync(SceneName);
}

void FullScreenButtonController::Start() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener(this, &FullScreenButtonController::OnButtonClick);
}

void FullScreenButtonController::OnButtonClick() {
    // Keeps the current width and height and flips only the full-screen flag.
    engine::Screen::SetResolution(engine::Screen::width(), engine::Screen::height(), !engine::Screen::fullScreen());
}

void SetActivePageconfig::OnPointerClick(engine::PointerEventData&) {
    if (engine::coloring::ColoringCanvas* canvas = HestrovaCanvas.get()) canvas->OpenPage(PageConfig);
}

} // namespace Hestrovi::UI
