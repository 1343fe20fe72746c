#pragma once
// The app's drag scroll view. On top of the standard one: axes that switch themselves off
// when the content fits, scroll bars that hide while the view rests, snapping to the child
// nearest the view's origin, drags across the view's own axis handed to an enclosing view,
// and tweened scrolling (to a position, by an amount, to the next, previous or an indexed
// child) on the second UI tween engine.

#include <functional>
#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ScrollRect.h"
#include "src/shell/tween/TweenUiSecond.h"

class CustomScrollRect : public engine::ScrollRect {
public:
    bool m_HideScrollBars = false;
    bool m_CenterOnChild = false;
    bool m_DisableIfFits = false;
    engine::CallbackList<engine::Vector2> m_OnScrollTo;

    engine::Event<> onScrollStart;
    engine::Event<> onScrollEnd;
    std::function<void(int)> onCenterOnChild;

    bool useParent = false;
    engine::Ref<CustomScrollRect> parentScroll;
    bool m_VerticalEnabled = true;
    bool m_HorizontalEnabled = true;
    engine::Vector2 localPressPosition;
    bool m_ScrollbarsVisible = false;
    std::shared_ptr<TweenUi::Base> scrollTween;

    // Children closer than this to the snap position are not scrolled to.
    static constexpr float kMinChildScroll = 128;

    CustomScrollRect() = default;
    // Copies the settings; a copy has its own scroll state and no running tween.
    CustomScrollRect(const CustomScrollRect& other)
        : ScrollRect(other),
          m_HideScrollBars(other.m_HideScrollBars),
          m_CenterOnChild(other.m_CenterOnChild),
          m_DisableIfFits(other.m_DisableIfFits),
          m_OnScrollTo(other.m_OnScrollTo) {}

    bool horizontal() const override { return m_Horizontal && m_HorizontalEnabled; }
    bool vertical() const override { return m_Vertical && m_VerticalEnabled; }

    std::shared_ptr<TweenUi::Base> ScrollTo(float x, float y, float time);
    std::shared_ptr<TweenUi::Base> AddScroll(float x, float y);
    bool ScrollNext();
    bool ScrollPrevious();
    bool ScrollTo(int index);
    void ScrollNextAction() { ScrollNext(); }
    void ScrollPreviousAction() { ScrollPrevious(); }

    bool ScrollBarsVisible() const { return m_ScrollbarsVisible; }
    void SetScrollBarsVisible(bool visible);
    engine::Vector2 GetAnchoredPosition() const;
    engine::CallbackList<engine::Vector2>& onScrollTo() { return m_OnScrollTo; }

    // What to add to the content's anchored x to bring child `child` to the snap position.
    float SnapOffset(engine::Transform* child) const;

    void OnEnable() override;
    void OnDisable() override;
    void LateStep() override;
    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    const engine::MethodTable* methodTable() const override;

protected:
    void UpdateBounds() override;

private:
    // The standard offset back inside the view, with the snap to a child on x.
    engine::Vector2 ChildOffset();
    engine::Vector2 StandardOffset() const;
    bool IsCandidate(float snapOffset) const;
    // Index of the candidate child nearest the snap position among [first, last], or -1.
    int NearestCandidate(int first, int last) const;
    bool ScrollToChild(int index, float time);
    void StartScroll();
    std::shared_ptr<TweenUi::Base> RunScroll(engine::Vector2 to, float time, TweenUi::EaseType ease,
                                             bool endThenRestore);
    void PlaceContent(engine::Vector2 position);
};
