#pragma once
// Scene components with a life cycle independent of creation and destruction: exposed (in use)
// or disposed (idle, pooled or dead). A component is disposed until the engine creates it.
//
// StateComponent adds a coalesced refresh: InvalidateState marks the visible state stale and
// OnUpdateState runs once, in the next frame update or when the component is enabled.

#include "engine/core/Behaviour.h"
#include "src/framework/core/IResettable.h"

namespace Game::Shapes::Engine::Components {

class ResettableComponent : public engine::Behaviour, public Common::IResettable {
public:
    bool Disposed() const { return mDisposed; }

    void Expose() override;
    void Dispose() override;

    // Creation and destruction hooks: exactly Expose and Dispose.
    void Awake() override { Expose(); }
    void OnDestroy() override { Dispose(); }

    // Every resettable component on this object and on the active objects below it.
    void ExposeChildren();
    void DisposeChildren();

protected:
    virtual void OnExpose() {}
    // Disposes the first resettable component of each direct child that is exposed.
    virtual void OnDispose();

    bool mDisposed = true;
};

class StateComponent : public ResettableComponent {
public:
    void InvalidateState() { mInvalidState = true; }
    bool InvalidState() const { return mInvalidState; }

    void Update() override { UpdateState(); }
    void OnEnable() override { UpdateState(); }
    void OnDisable() override {}

    // Refreshes when invalid and not disposed; the flag is cleared before OnUpdateState.
    virtual void UpdateState();

protected:
    virtual void OnUpdateState() {}
    // A pending refresh is dropped on exposure.
    void OnExpose() override { mInvalidState = false; }
    // Unlike the base, children are not disposed.
    void OnDispose() override {}

    bool mInvalidState = false;
};

} // namespace Game::Shapes::Engine::Components
