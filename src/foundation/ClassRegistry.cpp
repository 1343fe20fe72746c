/*
 * Keeps one process-wide list of class descriptions and searches it linearly by names or by C++
 * type, under one mutex. Lookups hand out pointers into the list, so entries are replaced in place
 * and not removed.
 */
#include "src/foundation/ClassRegistry.h"

#include <deque>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::deque<ClassInfo> classes;  // deque keeps handed-out pointers valid
};

// Built on the first call, so registrations made from static initialisers elsewhere work in
// whatever order those run.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

const FieldInfo* ClassInfo::field(std::u16string_view name) const {
    for (const FieldInfo& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

const ClassInfo& ClassRegistry::Add(ClassInfo info) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (ClassInfo& existing : r.classes) {
        if (existing.type == info.type ||
            (existing.moduleName == info.moduleName && existing.fullName == info.fullName)) {
            // Assigning into the element keeps its address, so pointers handed out earlier now
            // show the new description.
            existing = std::move(info);
            return existing;
        }
    }
    r.classes.push_back(std::move(info));
    return r.classes.back();
}

const ClassInfo* ClassRegistry::Find(std::u16string_view moduleName, std::u16string_view fullName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const ClassInfo& c : r.classes)
        if (c.moduleName == moduleName && c.fullName == fullName) return &c;
    return nullptr;
}

// Ignores the module: if two modules share a full name, the entry added first is returned.
const ClassInfo* ClassRegistry::FindByName(std::u16string_view fullName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const ClassInfo& c : r.classes)
        if (c.fullName == fullName) return &c;
    return nullptr;
}

const ClassInfo* ClassRegistry::FindType(std::type_index type) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const ClassInfo& c : r.classes)
        if (c.type == type) return &c;
    return nullptr;
}

// typeid on a polymorphic reference gives the dynamic type, so an unregistered subclass is not
// found through its registered base.
const ClassInfo* ClassRegistry::Of(const ClassObject& object) { return FindType(typeid(object)); }
