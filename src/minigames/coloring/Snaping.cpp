/*
 * Turns a freely scrolled vertical list into one that settles on an entry. Update counts the steps
 * the content has passed and, once the scroll is slow and no finger is dragging, tweens it to the
 * nearest counted step and reports the chosen id to the palette list on the same object. The drag
 * handlers and MoveToObjectByTransform steer this through _isdraging and _isAnmation, and both
 * replace the running _selectTween. Start has to fill the object list first, since Update does
 * nothing while it is empty.
 */
#include "src/minigames/coloring/Snaping.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/coloring/ArrangementObjects.h"
#include "src/minigames/coloring/ColoringTweens.h"
#include "src/minigames/coloring/Palettes.h"

namespace Coloring::Scripts {

void Snaping::Start() {
    _scrollRect = GetComponent<engine::ScrollRect>();
    _infiniteScroll = GetComponent<InfiniteScroll>();
    if (engine::ScrollRect* s = _scrollRect.get()) {
        s->SetEnabled(false);
        _content = s->content();
    }
    if (InfiniteScroll* s = _infiniteScroll.get()) s->SetEnabled(false);
    _objects.clear();
    if (engine::RectTransform* content = _content.get()) {
        // An ArrangementObjects component supplies the order, the spacing and the starting id;
        // without one, the content's children are used and the step and id keep their earlier
        // values.
        if (auto* arrangement = content->GetComponent<ArrangementObjects>()) {
            _objects = arrangement->childs;
            _distanceStep = arrangement->spacing;
            _currentDistance = 0;
            _currentId = arrangement->freeObjectId;
        } else {
            for (engine::Transform* child : content->children())
                if (auto* rect = dynamic_cast<engine::RectTransform*>(child)) _objects.emplace_back(rect);
        }
    }
    _isInitialized = true;
    if (isSelected) SetSelectedObjectsInCenter(_currentId);
    EnableComponents(0.2f);
}

void Snaping::OnEnable() {
    // Until Start has run there is no list or starting id to show, so the first enabling is left
    // to Start.
    if (_isInitialized) SetSelectedObjectsInCenter(_currentId);
}

// Scrolling and wrapping come on together after the delay, through a reference that is checked
// again in case this object is gone by then. isPaintingMode is set before Init so that Init
// already sees it.
void Snaping::EnableComponents(float duration) {
    engine::Ref<Snaping> self(this);
    engine::tween::DelayedCall(this, duration, [self] {
        Snaping* s = self.get();
        if (!s) return;
        if (engine::ScrollRect* scroll = s->_scrollRect.get()) scroll->SetEnabled(true);
        if (InfiniteScroll* wrap = s->_infiniteScroll.get()) {
            wrap->SetEnabled(true);
            wrap->isPaintingMode = true;
            wrap->Init();
        }
    });
}

void Snaping::Update() {
    engine::RectTransform* content = _content.get();
    engine::ScrollRect* scroll = _scrollRect.get();
    const int n = static_cast<int>(_objects.size());
    if (!content || !scroll || n == 0) return;
    const float y = content->anchoredPosition().y;
    // Moves by at most one step per frame, and only once a full step has been passed. With a step
    // of 100 and a current distance of 200, y = 305 gives 300 and a count of +1, while y = 290
    // changes nothing.
    if (y > _currentDistance + _distanceStep) {
        _currentDistance += _distanceStep;
        ++_stepCounterId;
    } else if (y < _currentDistance - _distanceStep) {
        _currentDistance -= _distanceStep;
        --_stepCounterId;
    }
    // Keeps the count between -(n - 1) and n - 1, so that adding n once below is enough to avoid a
    // negative id.
    _stepCounterId %= n;
    if (std::fabs(scroll->velocity().y) < 1500.0f && !_isdraging && !_isAnmation) {
        // Settling does not lower this flag again, so it happens once until a new drag or a
        // finished MoveToObjectByTransform clears it.
        _isAnmation = true;
        scroll->StopMovement();
        _selectTween = TweenAnchoredY(content, _currentDistance, 1.0f).SetEase(engine::Ease::OutElastic);
        // Wraps in both directions: with 8 entries, id 7 and +2 steps give 17 % 8 = 1, and id 1
        // with -3 steps gives 6 % 8 = 6.
        _currentId = (_stepCounterId + _currentId + n) % n;
        SetSelectedObjectsInCenter(_currentId);
        _stepCounterId = 0;
    }
}

// The finger takes over: the settling tween is stopped, and the flag is cleared so that Update can
// settle again after release.
void Snaping::OnBeginDrag(engine::PointerEventData&) {
    _selectTween.Kill();
    _isAnmation = false;
    _isdraging = true;
}

void Snaping::OnEndDrag(engine::PointerEventData&) { _isdraging = false; }

// Hands the id to whichever list matches objectType; if that component is not on this object,
// nothing happens.
void Snaping::SetSelectedObjectsInCenter(int id) {
    switch (objectType) {
    case ObjectType::Pattern:
        if (auto* list = GetComponent<SelectPatternOnClick>()) list->ShowCurrentObject(id);
        break;
    case ObjectType::Sticker:
        if (auto* list = GetComponent<SelectStickerOnClick>()) list->ShowCurrentObject(id);
        break;
    case ObjectType::Color:
        if (auto* list = GetComponent<ColorOnSelect>()) list->ShowCurrentColor(id);
        break;
    case ObjectType::Default: break;
    }
}

// Scrolls the content by the opposite of the entry's own offset: an entry at y = -300 needs the
// content at 300. The raised flag holds Update back from settling during the move, though it goes
// on counting steps; when the tween completes, Update settles and reports the id reached.
void Snaping::MoveToObjectByTransform(engine::RectTransform* rect, float duration) {
    engine::RectTransform* content = _content.get();
    if (!rect || !content) return;
    _isAnmation = true;
    _isdraging = false;
    _selectTween.Kill();
    if (engine::ScrollRect* scroll = _scrollRect.get()) scroll->StopMovement();
    engine::Ref<Snaping> self(this);
    _selectTween = TweenAnchoredY(content, -rect->anchoredPosition().y, duration).SetEase(engine::Ease::OutBack).OnComplete([self] {
        if (Snaping* s = self.get()) s->_isAnmation = false;
    });
}

} // namespace Coloring::Scripts
