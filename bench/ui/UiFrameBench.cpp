// Per-frame cost of a UI screen: a scroll view whose content is a vertical layout of N rows
// (a row image and an icon each), with a finger dragging it. Its peer is the same screen left
// still: scrolling lays nothing out, so the difference is the moved rows' new world positions
// and the pointer's hit test.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

// The unchecked cast holds because CreateWith is told to give the object a RectTransform as its
// transform.
RectTransform* Rect(const std::string& name, Transform* parent) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

// Builds into the current scene, so CreateScene has to come first. DrawFrame draws with the same
// 800 by 600 as is set here, so the two must be changed together.
void BuildList(int rows) {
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
    // Anchored across the view's top edge with the pivot at the top, so the content grows
    // downwards when the fitter sets its height and the first row stays in place.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->gameObject()->AddComponent<VerticalLayoutGroup>()->SetSpacing(4);
    // The fitter takes the height the layout asks for: 50 rows without padding need 50 * 40 + 49 *
    // 4 = 2196 units against a view of 500, so there is something to scroll.
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    scroll->SetContent(content);
    for (int i = 0; i < rows; ++i) {
        RectTransform* row = Rect("Row" + std::to_string(i), content);
        row->gameObject()->AddComponent<Image>();
        row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
        Rect("Icon", row)->gameObject()->AddComponent<Image>();
    }
}

// The caller's list is reused, so it is emptied first; otherwise each frame would add to the last.
// Passing the vertex count to DoNotOptimize keeps the compiler from dropping the result.
void DrawFrame(DrawList& list) {
    list.Clear();
    UiRenderer::DrawCanvases(list, 800, 600); // as the render system draws the overlay
    benchmark::DoNotOptimize(list.vertices().size());
}

void BM_ScrollListFrame(benchmark::State& state) {
    test::HeadlessRuntime engine;
    engine.CreateScene("Bench");
    BuildList(static_cast<int>(state.range(0)));
    // One frame runs before the press, so the first layout stays outside the timed loop and the
    // touch meets a list that is already laid out.
    engine.StepFrame();
    engine.TouchDown(0, {400, 300});
    engine.StepFrame();
    DrawList list;
    float y = 300;
    for (auto _ : state) {
        // The finger moves 3 units a frame from 300 up to 501, then jumps back to 300, so one
        // cycle is 68 frames. The touch is not lifted in between.
        y = y > 500 ? 300 : y + 3;
        engine.TouchMove(0, {400, y});
        engine.StepFrame();
        DrawFrame(list);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScrollListFrame)->Arg(50)->Arg(500);

// The peer: the same list, nothing moving.
void BM_StillListFrame(benchmark::State& state) {
    test::HeadlessRuntime engine;
    engine.CreateScene("Bench");
    BuildList(static_cast<int>(state.range(0)));
    engine.StepFrame();
    DrawList list;
    for (auto _ : state) {
        engine.StepFrame();
        DrawFrame(list);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StillListFrame)->Arg(50)->Arg(500);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps each run's CPU time in microseconds for main: 30000 ns divided by the multiplier 1e9
    // gives seconds, and times 1e6 gives 30. A later run of the same name replaces the earlier
    // one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                micros[run.benchmark_name()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
    std::map<std::string, double> micros;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::map<std::string, double> targets{{"50", 30}, {"500", 150}};
    for (const auto& [rows, target] : targets) {
        const std::string dragged = "BM_ScrollListFrame/" + rows, still = "BM_StillListFrame/" + rows;
        // A filter on the command line can leave either benchmark out. Testing with count first
        // avoids a ratio against the zero that operator[] would insert.
        if (!reporter.micros.count(dragged) || !reporter.micros.count(still)) continue;
        const double d = reporter.micros[dragged], s = reporter.micros[still];
        std::printf("%3s rows: dragged %7.1f us CPU = %4.2f x the still list (%.1f us), %4.2f of the %.0f us target\n",
                    rows.c_str(), d, d / s, s, d / target, target);
    }
    benchmark::Shutdown();
    return 0;
}
