#pragma once
// A palette list's snapping scroll: once the list is let go and slows down, it springs to the
// nearest entry step and selects the entry that came to the middle.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/minigames/coloring/InfiniteScroll.h"

namespace Coloring::Scripts {

class Snaping : public engine::Behaviour {
public:
    enum class ObjectType { Default = 0, Pattern = 1, Sticker = 2, Color = 3 };
    bool isSelected = true;
    ObjectType objectType = ObjectType::Default;
    std::vector<engine::Ref<engine::RectTransform>> _objects;
    engine::Ref<engine::RectTransform> _content;
    engine::Ref<engine::ScrollRect> _scrollRect;
    bool _isAnmation = true;
    bool _isdraging = false;
    bool _isInitialized = false;
    float _distanceStep = 0;
    float _currentDistance = 0;
    int _stepCounterId = 0;
    int _currentId = 0;
    engine::Tween _selectTween;
    engine::Ref<InfiniteScroll> _infiniteScroll;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    void MoveToObjectByTransform(engine::RectTransform* rect, float duration);
    void EnableComponents(float duration);
    void SetSelectedObjectsInCenter(int id);
};

} // namespace Coloring::Scripts
