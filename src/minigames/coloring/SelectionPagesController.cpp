/*
 * Lays the sections out side by side, starting with the one last seen, and then follows the
 * scrolling by checking which section is near the centre. ShowSections builds the strip and opens
 * it for input; Update compares the current section with _previousId and, on a change, moves the
 * highlight, recolours the scene and refreshes which sections are active. SectionId is static and
 * so outlives the controller, which is how the screen reopens at the same place. HideSections
 * plays the closing tweens, and ResetBackButton restores the state from which ShowSections can
 * start again.
 */
#include "src/minigames/coloring/SelectionPagesController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/coloring/ColoringTweens.h"

namespace Coloring::Scripts {

using engine::Ease;

void SelectionPagesController::Awake() {
    _infiniteScroll = GetComponent<InfiniteScroll>();
    _scrollRect = GetComponent<engine::ScrollRect>();
    // Starting equal to SectionId keeps Update from treating the restored section as a change.
    _previousId = SectionId;
    // Scrolling stays off until ShowSections has placed the sections, so a drag cannot move a
    // half-built strip.
    if (InfiniteScroll* s = _infiniteScroll.get()) s->SetEnabled(false);
    if (engine::ScrollRect* s = _scrollRect.get()) s->SetEnabled(false);
    canTap = false;
}

void SelectionPagesController::Start() {
    _camera = engine::Camera::main();
    if (engine::RectTransform* s = selecter.get()) selecterImage = s->GetComponent<engine::Image>();
    _isInitialization = false;
    ShowSections();
}

// Needs the component references from Awake and the camera and highlight image from Start. With no
// sections it returns early, and input stays locked.
void SelectionPagesController::ShowSections() {
    const int n = static_cast<int>(sections.size());
    if (n == 0) return;
    // Brings any stored value into 0 to n - 1, also a negative one: with 7 sections, -1 gives (-1
    // + 7) % 7 = 6.
    SectionId = ((SectionId % n) + n) % n;
    engine::ScrollRect* scroll = _scrollRect.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    SectionOfPages* current = sections[static_cast<size_t>(SectionId)].get();
    // i walks the strip from the current section and wraps, while j is the slot. With 7 sections
    // and SectionId 5, sections 5, 6, 0, 1, 2, 3, 4 land at x = 0, 3000 and so on up to 18000.
    int i = SectionId;
    for (int j = 0; j < n; ++j) {
        i %= n;
        if (SectionOfPages* section = sections[static_cast<size_t>(i)].get()) {
            auto* rect = dynamic_cast<engine::RectTransform*>(section->transform());
            if (rect && content) {
                rect->SetParent(content, false);
                rect->SetAnchoredPosition({sectionOffset * j, rect->anchoredPosition().y});
            }
            section->ShowChilds();
        }
        // Uses j, not i, because the order does not matter here: over the loop each section is
        // painted once, in the current section's colour.
        if (SectionOfPages* painted = sections[static_cast<size_t>(j)].get(); painted && current) {
            painted->PaintBgObject(current->colorBgObjects);
            painted->ToggleBgObject(1, 0.5f);
        }
        ++i;
    }
    ClampBackground();
    if (engine::Camera* camera = _camera.get(); camera && current) TweenBackground(camera, current->color, 0.5f);
    _isInitialization = true;
    // Init comes after the loop, so the wrapping starts from the sections' new positions.
    if (InfiniteScroll* s = _infiniteScroll.get()) {
        s->SetEnabled(true);
        s->Init();
    }
    engine::Ref<SelectionPagesController> self(this);
    if (engine::GameObject* back = backButton.get()) {
        back->SetActive(true);
        // Taps and scrolling open only when the button has finished growing, 0.5 s of delay plus
        // 0.5 s of tween. Without a back button they open at once.
        engine::tween::Scale(back->transform(), 1.0f, 0.5f).SetEase(Ease::OutBounce).SetDelay(0.5f).OnComplete([self] {
            SelectionPagesController* c = self.get();
            if (!c) return;
            c->canTap = true;
            if (engine::ScrollRect* s = c->_scrollRect.get()) s->SetEnabled(true);
        });
    } else {
        canTap = true;
        if (scroll) scroll->SetEnabled(true);
    }
    SectionId = GetCurrentId();
    MoveSelecter(SectionId);
    if (engine::Image* image = selecterImage.get(); image && sections[static_cast<size_t>(SectionId)])
        image->SetColor(sections[static_cast<size_t>(SectionId)]->color);
    // Comes last because it judges by position, and ShowChilds must already have run on the
    // sections that are now switched off.
    DisableSections();
}

// Makes the highlight a child of the dot, so {0, 0} places it on that dot. An id without a dot
// leaves it where it was.
void SelectionPagesController::MoveSelecter(int id) {
    engine::RectTransform* s = selecter.get();
    if (!s || id < 0 || id >= static_cast<int>(dots.size()) || !dots[static_cast<size_t>(id)]) return;
    s->SetParent(dots[static_cast<size_t>(id)].get(), false);
    s->SetAnchoredPosition({0, 0});
}

// Acts only while _isUnclamped is set, and clears it at the end, so the first section's scenery
// and background are moved under that section once.
void SelectionPagesController::ClampBackground() {
    if (!_isUnclamped || sections.empty() || !sections[0]) return;
    SectionOfPages* first = sections[0].get();
    if (BackgroundObjectsAnimation* scenery = first->bgObject.get()) {
        scenery->transform()->SetParent(first->transform(), false);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(scenery->transform())) {
            rect->SetOffsetMax({0, 200});
            rect->SetOffsetMin({0, -200});
        }
    }
    if (engine::GameObject* bg = first->bgParent.get()) {
        bg->transform()->SetParent(first->transform(), false);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(bg->transform())) rect->SetAnchoredPosition({0, -150});
    }
    _isUnclamped = false;
}

// Keeps only sections less than 45 units from the centre in x active. It goes by the position at
// the time of the call, so it has to run again after the strip has moved.
void SelectionPagesController::DisableSections() {
    for (auto& ref : sections)
        if (SectionOfPages* section = ref.get())
            section->gameObject()->SetActive(std::fabs(section->transform()->position().x) < 45.0f);
}

// Picks a section within 5 units of the world origin that has been shown and not hidden since. If
// none qualifies, as between two sections or after HideSections, the old id stays; if several do,
// the highest index wins.
int SelectionPagesController::GetCurrentId() {
    int result = SectionId;
    for (int k = 0; k < static_cast<int>(sections.size()); ++k) {
        SectionOfPages* section = sections[static_cast<size_t>(k)].get();
        if (!section) continue;
        const engine::Vector3 p = section->transform()->position();
        if (std::sqrt(p.x * p.x + p.y * p.y) < 5.0f && section->isActive) result = k;
    }
    return result;
}

void SelectionPagesController::Update() {
    if (!_isInitialization) return;
    SectionId = GetCurrentId();
    if (SectionId == _previousId) return;
    MoveSelecter(SectionId);
    ColorObjects();
    // The sections beside the new current one come into view.
    DisableSections();
    _previousId = SectionId;
}

// Kills the running fades first, so that flicking quickly through sections does not leave two
// tweens writing different colours to the same target.
void SelectionPagesController::ColorObjects() {
    _colorCamera.Kill();
    _changeBgColor.Kill();
    if (SectionId < 0 || SectionId >= static_cast<int>(sections.size())) return;
    SectionOfPages* current = sections[static_cast<size_t>(SectionId)].get();
    if (!current) return;
    if (engine::Camera* camera = _camera.get()) _colorCamera = TweenBackground(camera, current->color, 0.5f);
    // Joined tweens run side by side, so all background images reach the new colour together after
    // 0.5 s. Sections out of view are included and already match when they scroll in.
    _changeBgColor = engine::tween::NewSequence();
    for (auto& ref : sections)
        if (SectionOfPages* section = ref.get())
            for (auto& image : section->bgPaintedObjects)
                if (engine::Image* img = image.get()) _changeBgColor.Join(TweenColor(img, current->colorBgObjects, 0.5f));
    if (engine::Image* image = selecterImage.get()) image->SetColor(current->color);
}

void SelectionPagesController::HideSections() {
    if (engine::ScrollRect* s = _scrollRect.get()) s->SetEnabled(false);
    for (auto& ref : sections)
        if (SectionOfPages* section = ref.get()) section->HideChilds();
    _colorCamera.Kill();
    _changeBgColor.Kill();
    if (engine::GameObject* back = backButton.get()) {
        // Without this, a pop-in still waiting or running would grow the button again while it
        // shrinks.
        engine::tween::KillTweensOf(back->transform());
        engine::tween::Scale(back->transform(), 0.0f, 0.4f).SetEase(Ease::InBack);
    }
}

// While a shown section is still at the centre, the next Update sets the id back to it; once
// HideChilds has lowered isActive on the sections, the 0 stays and the next ShowSections begins
// with the first one.
void SelectionPagesController::OnTapBackButton() { SectionId = 0; }

// The scale of 0 gives the next pop-in its starting point, and the content goes back to its origin
// because ShowSections places the current section at x = 0 inside it.
void SelectionPagesController::ResetBackButton() {
    if (engine::GameObject* back = backButton.get()) {
        back->SetActive(false);
        back->transform()->SetLocalScale({0, 0, 0});
    }
    if (engine::ScrollRect* s = _scrollRect.get(); s && s->content()) s->content()->SetAnchoredPosition({0, 0});
}

const engine::MethodTable* SelectionPagesController::methodTable() const {
    // Built on the first call and then reused; it starts from the base class's entries and adds
    // these two methods under their names.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("OnTapBackButton", &SelectionPagesController::OnTapBackButton)
                                                 .Add("ResetBackButton", &SelectionPagesController::ResetBackButton);
    return &table;
}

} // namespace Coloring::Scripts
