#pragma once
// Wraps the items of a one-direction scroll view so it scrolls without end: an item that runs
// past one end of the strip moves to the other end.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Coloring::Scripts {

class InfiniteScroll : public engine::Behaviour {
public:
    bool isPaintingMode = false;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<engine::ContentSizeFitter> _contentSizeFitter;
    engine::Ref<engine::VerticalLayoutGroup> _verticalLayoutGroup;
    engine::Ref<engine::HorizontalLayoutGroup> _horizontalLayoutGroup;
    engine::Ref<engine::GridLayoutGroup> _gridLayoutGroup;
    bool _isVertical = false;
    bool _isHorizontal = false;
    float _disableMarginX = 0;
    float _disableMarginY = 0;
    bool _hasDisabledGridComponents = false;
    std::vector<engine::Ref<engine::RectTransform>> items;
    engine::Vector2 _newAnchoredPosition;
    float _treshold = 100;
    int _itemCount = 0;
    float _recordOffsetX = 0;
    float _recordOffsetY = 0;

    void Init();
    using engine::Behaviour::OnScroll;
    void OnScroll(engine::Vector2 position);
    void DisableGridComponents();

private:
    engine::EventToken _listener = 0;
};

} // namespace Coloring::Scripts
