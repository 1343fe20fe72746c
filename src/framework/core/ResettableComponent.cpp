/*
 * Moves scene components between exposed and disposed, running the matching hook only when the
 * flag changes. Default disposal spreads one level at a time, with each child's own hook deciding
 * how far it goes on, and a state refresh waits on the same flag.
 */
#include "src/framework/core/ResettableComponent.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace Game::Shapes::Engine::Components {

void ResettableComponent::Expose() {
    if (!mDisposed) return;
    mDisposed = false;
    OnExpose();
}

void ResettableComponent::Dispose() {
    if (mDisposed) return;
    mDisposed = true;
    OnDispose();
}

void ResettableComponent::OnDispose() {
    engine::GameObject* go = gameObject();
    if (!go) return;
    // A copy: a child's OnDispose may reparent or destroy objects.
    const std::vector<engine::Transform*> children = go->transform()->children();
    for (engine::Transform* child : children) {
        if (!engine::IsAlive(child)) continue;
        auto* resettable = child->gameObject()->GetComponent<ResettableComponent>();
        if (resettable && !resettable->mDisposed) {
            // This repeats the steps of Dispose directly, so a subclass override of Dispose is not
            // run for children disposed here.
            resettable->mDisposed = true;
            resettable->OnDispose();
        }
    }
}

void ResettableComponent::ExposeChildren() {
    if (!gameObject()) return;
    for (ResettableComponent* c : gameObject()->GetComponentsInChildren<ResettableComponent>())
        if (c->mDisposed) c->Expose();
}

void ResettableComponent::DisposeChildren() {
    if (!gameObject()) return;
    for (ResettableComponent* c : gameObject()->GetComponentsInChildren<ResettableComponent>())
        if (!c->mDisposed) c->Dispose();
}

void StateComponent::UpdateState() {
    if (!mInvalidState || mDisposed) return;
    // Clearing first lets OnUpdateState call InvalidateState again and get another refresh later.
    mInvalidState = false;
    OnUpdateState();
}

} // namespace Game::Shapes::Engine::Components
