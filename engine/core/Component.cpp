/*
 * Implements the parts of a component that need its game object or the runtime. Tag lookups and
 * messages are forwarded to the owning object, with empty, false or no-op results while
 * unattached. Named calls go through the concrete type's method table, and cloning goes through
 * the stored clone function.
 */
#include "engine/core/Component.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

// Only the two type-dependent values are carried over. Flags and counters keep their defaults, so
// a copy of a started component counts as neither awoken nor started.
Component::Component(const Component& other) : Object(other) {
    state_.callbackMask = other.state_.callbackMask;
    state_.cloneFn = other.state_.cloneFn;
}

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string kNone;
    return gameObject_ ? gameObject_->tag : kNone;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

bool Component::CallMethod(std::string_view method, const MethodArg& arg) {
    const MethodTable* table = methodTable();
    if (!table) return false;
    const MethodEntry* entry = table->Find(method);
    if (!entry || !entry->Accepts(arg)) return false;
    try {
        entry->call(*this, arg);
    } catch (const std::exception& e) {
        Debug::LogException(e, this);
    }
    // True means the method was found and accepted the argument, even if it then threw a
    // std::exception, which is logged above.
    return true;
}

void Component::SendMessage(std::string_view method, const MethodArg& arg) const {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

void Component::BroadcastMessage(std::string_view method, const MethodArg& arg) const {
    if (gameObject_) gameObject_->BroadcastMessage(method, arg);
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

Component* Component::Clone() const {
    if (!state_.cloneFn) return nullptr;
    return state_.cloneFn(*this);
}

void Component::CarryOutDestroy() {
    if (!alive()) return;
    if (Runtime::Impl* rt = RtOrNull()) {
        rt->DestroyComponent(this);
    } else {
        MarkDestroyed();
    }
}

} // namespace engine
