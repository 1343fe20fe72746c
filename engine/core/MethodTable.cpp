/*
 * Looks up methods by name and delivers callback-list calls to their targets. CallPersistent
 * handles game objects itself and passes components to CallMethod; failed calls are logged as
 * warnings.
 */
#include "engine/core/MethodTable.h"

#include "engine/core/CallbackList.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

bool MethodEntry::Accepts(const MethodArg& arg) const {
    // Kinds must match exactly: an int is not converted for a float method.
    if (arg.kind() != kind) return false;
    if (kind == ArgKind::Enum) return arg.asEnum().type == enumType;
    return true;
}

const MethodEntry* MethodTable::Find(std::string_view name) const {
    // Starts at the most derived table, so its entry hides a base entry of the same name, whatever
    // argument either takes.
    for (const MethodTable* t = this; t; t = t->base_)
        for (const MethodEntry& e : t->entries_)
            if (e.name == name) return &e;
    return nullptr;
}

void MethodTable::Add(std::string name, ArgKind kind, std::type_index enumType,
                      std::function<void(Component&, const MethodArg&)> call) {
    entries_.push_back(MethodEntry{std::move(name), kind, enumType, std::move(call)});
}

namespace detail {

void CallPersistent(Object* target, const std::string& method, const MethodArg& arg) {
    // A null target fails both casts and ends at the last warning.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (method == "SetActive" && arg.kind() == ArgKind::Bool) {
            go->SetActive(arg.asBool());
            return;
        }
        Debug::LogWarning(Format("callback list: game object '{0}' has no method '{1}'", go->name, method), go);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->CallMethod(method, arg)) return;
        Debug::LogWarning(Format("callback list: '{0}' has no method '{1}' taking that argument", c->typeName(), method), c);
        return;
    }
    Debug::LogWarning(Format("callback list: target of '{0}' is not callable", method));
}

} // namespace detail

} // namespace engine
