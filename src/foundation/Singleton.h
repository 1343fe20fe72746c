#pragma once
// Base of the app-state services that exist once and are reachable from any scene: Instance()
// returns the cached component, else the first loaded component of the type, else creates one on
// an object named "<full type name> (Singleton)" that survives scene loads.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace singleton_detail {

template <class T, class = void>
struct HasTypeName : std::false_type {};
template <class T>
struct HasTypeName<T, std::void_t<decltype(T::kFullTypeName)>> : std::true_type {};

// Namespaces joined with "." as the platform writes full type names ("Coloring.Scripts.X").
inline std::string FullTypeNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // g++ 12 warns of an overlapping copy inside std::string::replace that cannot happen here
    // (a known libstdc++ false positive of -Wrestrict).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return name;
}

} // namespace singleton_detail

template <class T>
class Singleton : public engine::Behaviour {
public:
    // Finds or creates the instance; never empty. Errors while finding or creating reach the caller
    // with the lock released. Re-entrant: a wake-up that calls Instance() again does not deadlock.
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Instance) m_Instance = engine::Ref<T>(engine::FindObjectOfType<T>());
        if (!m_Instance) {
            engine::GameObject* go = engine::GameObject::Create();
            // Adding the component wakes it before Instance() returns.
            T* created = go->AddComponent<T>();
            m_Instance = engine::Ref<T>(created);
            go->name = FullTypeName() + " (Singleton)";
            engine::DontDestroyOnLoad(go);
        }
        return m_Instance.get();
    }

    // Like Instance(), but `configure` sets the fields of a new instance before it wakes (as a
    // component placed in a scene has its fields before Awake); an existing one is configured as is.
    // The instance is reachable through Instance() from its own wake-up.
    template <class Configure>
    static T* Instance(Configure&& configure) {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_Instance) m_Instance = engine::Ref<T>(engine::FindObjectOfType<T>());
        if (m_Instance) {
            configure(*m_Instance);
            return m_Instance.get();
        }
        engine::GameObject* go = engine::GameObject::Create();
        go->SetActive(false);
        T* created = go->AddComponent<T>();
        configure(*created);
        m_Instance = engine::Ref<T>(created);
        go->name = FullTypeName() + " (Singleton)";
        engine::DontDestroyOnLoad(go);
        go->SetActive(true);
        return m_Instance.get();
    }

    // The type's full name, namespaces included; a class may fix it with
    // `static constexpr const char* kFullTypeName = "...";`.
    static std::string FullTypeName() {
        if constexpr (singleton_detail::HasTypeName<T>::value) return T::kFullTypeName;
        else return singleton_detail::FullTypeNameOf(typeid(T));
    }

private:
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};
