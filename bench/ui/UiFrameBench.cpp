// Per-frame cost of a UI screen: a scroll view whose content is a vertical layout of N rows
// (image + text each), with a finger dragging it. Layouts re-run every frame, so this is
// the number to watch when screens grow.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

using namespace engine;

RectTransform* Rect(const std::string& name, Transform* parent) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

void BM_ScrollListFrame(benchmark::State& state) {
    test::HeadlessRuntime engine;
    engine.CreateScene("Bench");
    Screen::info().width = 800;
    Screen::info().height = 600;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    RectTransform* view = Rect("View", canvasObject->transform());
    view->SetSizeDelta({400, 500});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = Rect("Content", view);
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->gameObject()->AddComponent<VerticalLayoutGroup>()->spacing = 4;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->SetContent(content);
    for (int i = 0; i < state.range(0); ++i) {
        RectTransform* row = Rect("Row" + std::to_string(i), content);
        row->gameObject()->AddComponent<Image>();
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 40;
        Rect("Icon", row)->gameObject()->AddComponent<Image>();
    }
    engine.StepFrame();
    engine.TouchDown(0, {400, 300});
    engine.StepFrame();
    DrawList list;
    float y = 300;
    for (auto _ : state) {
        y = y > 500 ? 300 : y + 3;
        engine.TouchMove(0, {400, y});
        engine.StepFrame();
        list.Clear();
        UiRenderer::DrawCanvases(list, 800, 600);  // as the render system draws the overlay
        benchmark::DoNotOptimize(list.vertices().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScrollListFrame)->Arg(50)->Arg(500);

} // namespace
