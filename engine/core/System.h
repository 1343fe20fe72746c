#pragma once
// Plug-in interface for engine modules (physics, tweens, animators, event system, render,
// audio, content, net). A module derives from System, overrides the phases it needs and
// registers with Runtime::AddSystem. Within a phase, systems run by `order` (lower first),
// then in registration order.
//
// One frame (the numbers are the phase order):
//  1 clock            -> OnFrameBegin()
//  2 input            -> OnInputSample() (feed InputInjector here), core samples input
//  3 Start pass
//  4 main-thread queue, Start pass
//  5 fixed steps, each: FixedUpdate -> OnPhysicsStep(dt) -> OnContacts() -> fixed-update routines
//  6 OnPointerEvents()
//  7 Start pass, Update, then OnAfterUpdate()
//  8 routines
//  9 invokes
// 10 OnTweens()
// 11 OnAnimators()
// 12 Start pass, LateUpdate, OnAfterLateUpdate() (scroll views, parent constraints)
// 13 OnRender()
// 14 end-of-frame routines, then OnEndOfFrame()
// 15 deferred destroys
// 16 scene switches (OnSceneUnloading / OnSceneLoaded around each), then OnFrameEnd()

#include "engine/core/Scene.h"

namespace engine {

class System {
public:
    virtual ~System() = default;
    virtual int order() const { return 0; }

    virtual void OnFrameBegin() {}
    virtual void OnInputSample() {}
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void OnContacts() {}
    virtual void OnPointerEvents() {}
    virtual void OnAfterUpdate() {}
    virtual void OnTweens() {}
    virtual void OnAnimators() {}
    virtual void OnAfterLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    virtual void OnFrameEnd() {}

    // Before the old scene's objects are torn down / after the new one woke.
    virtual void OnSceneUnloading(Scene /*scene*/) {}
    virtual void OnSceneLoaded(Scene /*scene*/) {}

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    // Quit, after the components' OnApplicationQuit and before everything is destroyed.
    virtual void OnApplicationQuit() {}
    // The runtime is going away (after every object was destroyed).
    virtual void OnShutdown() {}
};

} // namespace engine
