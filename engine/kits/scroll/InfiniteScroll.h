#pragma once
// Endless horizontal list on a scroll view whose content holds one child per page, laid side by
// side at equal spacing. When the view comes within one page of an end of the content, the page
// at the other end moves over to that end and the content shifts back by one page, so what is on
// screen stays put and the list never runs out. The shift shows as a jump of the content's x by
// one page spacing, which listeners can tell from ordinary scrolling.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
class ScrollRect;

class InfiniteScroll : public Behaviour {
public:
    // Reads the pages and their spacing from the content's children; call again after the
    // children changed. Needs at least two children.
    void Init();
    bool initialized() const { return initialized_; }
    float pageSpacing() const { return spacing_; }
    // Pages moved from one end to the other so far (positive: towards the right end).
    int wraps() const { return wraps_; }

    void LateUpdate() override;
    // One wrap check now (LateUpdate runs it every frame).
    void Wrap();

private:
    Ref<ScrollRect> scroll_;
    float spacing_ = 0;
    float firstX_ = 0;
    bool initialized_ = false;
    int wraps_ = 0;
};

} // namespace engine
