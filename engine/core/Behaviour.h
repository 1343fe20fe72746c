#pragma once
// Base of scripted components: an `enabled` flag, lifecycle callbacks, routines and invokes.
//
// Override only the callbacks you need, as public members. The engine finds overridden ones
// from the concrete type given to AddComponent, so components that do not override Update
// cost nothing per frame.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// Defined by the physics and ui modules.
class Collision2D;
class Collider2D;
class PointerEventData;

class Behaviour : public Component {
public:
    // Bits of `RuntimeState::callbackMask`.
    enum Callback : unsigned {
        kUpdate = 1u << 0,
        kFixedUpdate = 1u << 1,
        kLateUpdate = 1u << 2,
        kApplicationFocus = 1u << 3,
        kApplicationPause = 1u << 4,
        kApplicationQuit = 1u << 5,
        kCollision = 1u << 6,   // any OnCollision*2D
        kTrigger = 1u << 7,     // any OnTrigger*2D
        kPointerEnter = 1u << 8,
        kPointerExit = 1u << 9,
        kPointerDown = 1u << 10,
        kPointerUp = 1u << 11,
        kPointerClick = 1u << 12,
        kInitializePotentialDrag = 1u << 13,
        kBeginDrag = 1u << 14,
        kDrag = 1u << 15,
        kEndDrag = 1u << 16,
        kScroll = 1u << 17,
        kMouse = 1u << 18,      // OnMouseDown/OnMouseUp/OnMouseDrag
    };

    Behaviour() = default;
    Behaviour(const Behaviour& other) = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // True when the concrete type overrides the callback(s) in `bits`.
    bool Handles(unsigned bits) const { return (runtimeState().callbackMask & bits) != 0; }

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // 2D contacts (physics module).
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

    // Pointer and drag events (ui event system).
    virtual void OnPointerEnter(PointerEventData& /*data*/) {}
    virtual void OnPointerExit(PointerEventData& /*data*/) {}
    virtual void OnPointerDown(PointerEventData& /*data*/) {}
    virtual void OnPointerUp(PointerEventData& /*data*/) {}
    virtual void OnPointerClick(PointerEventData& /*data*/) {}
    virtual void OnInitializePotentialDrag(PointerEventData& /*data*/) {}
    virtual void OnBeginDrag(PointerEventData& /*data*/) {}
    virtual void OnDrag(PointerEventData& /*data*/) {}
    virtual void OnEndDrag(PointerEventData& /*data*/) {}
    virtual void OnScroll(PointerEventData& /*data*/) {}
    // Pressed on this object's collider, straight from input.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseDrag() {}

    // Routines. Starting one on an inactive object logs a warning and gives an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by name on scaled time; they survive deactivation and disabling.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float first, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

    const MethodTable* methodTable() const override { return nullptr; }

    // Which callbacks T overrides (T's overrides must be public to be seen).
    template <class T>
    static constexpr unsigned CallbackMaskOf();

private:
    friend class GameObject;
    friend struct Runtime::Impl;
    bool enabled_ = true;
};

namespace detail {
// A callback counts as overridden when `&T::Name` is not Behaviour's own member, or when it
// is not accessible (then the engine calls it and cannot tell).
#define ENGINE_DETAIL_OVERRIDES(Name)                                                              \
    template <class T>                                                                             \
    constexpr bool Overrides_##Name() {                                                            \
        if constexpr (requires { &T::Name; })                                                      \
            return !std::is_same_v<decltype(&T::Name), decltype(&Behaviour::Name)>;                \
        else                                                                                       \
            return true;                                                                           \
    }
ENGINE_DETAIL_OVERRIDES(Update)
ENGINE_DETAIL_OVERRIDES(FixedUpdate)
ENGINE_DETAIL_OVERRIDES(LateUpdate)
ENGINE_DETAIL_OVERRIDES(OnApplicationFocus)
ENGINE_DETAIL_OVERRIDES(OnApplicationPause)
ENGINE_DETAIL_OVERRIDES(OnApplicationQuit)
ENGINE_DETAIL_OVERRIDES(OnCollisionEnter2D)
ENGINE_DETAIL_OVERRIDES(OnCollisionStay2D)
ENGINE_DETAIL_OVERRIDES(OnCollisionExit2D)
ENGINE_DETAIL_OVERRIDES(OnTriggerEnter2D)
ENGINE_DETAIL_OVERRIDES(OnTriggerStay2D)
ENGINE_DETAIL_OVERRIDES(OnTriggerExit2D)
ENGINE_DETAIL_OVERRIDES(OnPointerEnter)
ENGINE_DETAIL_OVERRIDES(OnPointerExit)
ENGINE_DETAIL_OVERRIDES(OnPointerDown)
ENGINE_DETAIL_OVERRIDES(OnPointerUp)
ENGINE_DETAIL_OVERRIDES(OnPointerClick)
ENGINE_DETAIL_OVERRIDES(OnInitializePotentialDrag)
ENGINE_DETAIL_OVERRIDES(OnBeginDrag)
ENGINE_DETAIL_OVERRIDES(OnDrag)
ENGINE_DETAIL_OVERRIDES(OnEndDrag)
ENGINE_DETAIL_OVERRIDES(OnScroll)
ENGINE_DETAIL_OVERRIDES(OnMouseDown)
ENGINE_DETAIL_OVERRIDES(OnMouseUp)
ENGINE_DETAIL_OVERRIDES(OnMouseDrag)
#undef ENGINE_DETAIL_OVERRIDES
} // namespace detail

template <class T>
constexpr unsigned Behaviour::CallbackMaskOf() {
    using namespace detail;
    unsigned m = 0;
    if (Overrides_Update<T>()) m |= kUpdate;
    if (Overrides_FixedUpdate<T>()) m |= kFixedUpdate;
    if (Overrides_LateUpdate<T>()) m |= kLateUpdate;
    if (Overrides_OnApplicationFocus<T>()) m |= kApplicationFocus;
    if (Overrides_OnApplicationPause<T>()) m |= kApplicationPause;
    if (Overrides_OnApplicationQuit<T>()) m |= kApplicationQuit;
    if (Overrides_OnCollisionEnter2D<T>() || Overrides_OnCollisionStay2D<T>() || Overrides_OnCollisionExit2D<T>())
        m |= kCollision;
    if (Overrides_OnTriggerEnter2D<T>() || Overrides_OnTriggerStay2D<T>() || Overrides_OnTriggerExit2D<T>())
        m |= kTrigger;
    if (Overrides_OnPointerEnter<T>()) m |= kPointerEnter;
    if (Overrides_OnPointerExit<T>()) m |= kPointerExit;
    if (Overrides_OnPointerDown<T>()) m |= kPointerDown;
    if (Overrides_OnPointerUp<T>()) m |= kPointerUp;
    if (Overrides_OnPointerClick<T>()) m |= kPointerClick;
    if (Overrides_OnInitializePotentialDrag<T>()) m |= kInitializePotentialDrag;
    if (Overrides_OnBeginDrag<T>()) m |= kBeginDrag;
    if (Overrides_OnDrag<T>()) m |= kDrag;
    if (Overrides_OnEndDrag<T>()) m |= kEndDrag;
    if (Overrides_OnScroll<T>()) m |= kScroll;
    if (Overrides_OnMouseDown<T>() || Overrides_OnMouseUp<T>() || Overrides_OnMouseDrag<T>()) m |= kMouse;
    return m;
}

} // namespace engine
