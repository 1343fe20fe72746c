#pragma once
// Registry of shared services, filed by the exact run-time type of each object and a name
// ("" for the unnamed instance). A lookup asks for an exact class: an object registered as a
// derived class is not found under its base.
//
// Engine objects (components) are held through weak handles and read as missing once
// destroyed; other objects are held strongly until removed or cleared.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Game::Shapes::Engine::Common {

class IoC {
public:
    // One registered object, as GetAllItem lists it.
    struct Item {
        std::type_index type = typeid(void);
        std::string name;
        void* pointer = nullptr;            // the most-derived object
        std::shared_ptr<void> strong;       // plain objects
        engine::RefBase weak;               // engine objects
        bool isEngineObject = false;

        // The engine object, or null for plain objects and destroyed ones.
        engine::Object* object() const { return isEngineObject ? weak.object() : nullptr; }
        bool alive() const { return isEngineObject ? weak.object() != nullptr : pointer != nullptr; }
        template <class T>
        T* As() const {
            return alive() && type == std::type_index(typeid(T)) ? static_cast<T*>(pointer) : nullptr;
        }
    };

    static IoC* Singleton() { return sSingleton.get(); }

    template <class T>
    bool Add(T* theInstance, std::string_view theName = {}) {
        if (!theInstance) return false;
        Item item;
        item.type = DynamicType(theInstance);
        item.name = std::string(theName);
        item.pointer = MostDerived(theInstance);
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            item.isEngineObject = true;
            item.weak = engine::RefBase(theInstance);
        } else {
            static_assert(std::is_base_of_v<engine::Object, T>,
                          "plain objects are registered as std::shared_ptr so the registry keeps them");
        }
        return Insert(std::move(item));
    }
    template <class T>
    bool Add(const std::shared_ptr<T>& theInstance, std::string_view theName = {}) {
        if (!theInstance) return false;
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return Add(theInstance.get(), theName);
        } else {
            Item item;
            item.type = DynamicType(theInstance.get());
            item.name = std::string(theName);
            item.pointer = MostDerived(theInstance.get());
            item.strong = std::shared_ptr<void>(theInstance, item.pointer);
            return Insert(std::move(item));
        }
    }

    // Sets `theInstance` (null first); true when an object of exactly TItem is filed under the name.
    template <class TItem>
    bool TryGet(TItem*& theInstance, std::string_view theName = {}) const {
        theInstance = nullptr;
        const Item* item = Find(typeid(TItem), theName);
        if (!item) return false;
        theInstance = item->template As<TItem>();
        return theInstance != nullptr;
    }

    // Every registered object: type by type in order of first registration, then by
    // registration order.
    std::vector<Item> GetAllItem() const;
    void Clear() { mItems.clear(); }

    // ---- on the current registry ----
    static void Init() { sSingleton = std::make_unique<IoC>(); }
    template <class T>
    static bool AddInstance(T&& theInstance, std::string_view theName = {}) {
        return sSingleton && sSingleton->Add(std::forward<T>(theInstance), theName);
    }
    template <class TInstance>
    static bool TryResolve(TInstance*& theInstance, std::string_view theName = {}) {
        theInstance = nullptr;
        return sSingleton && sSingleton->TryGet(theInstance, theName);
    }
    static bool RemoveInstance(std::type_index theType, std::string_view theName) {
        return sSingleton && sSingleton->Remove(theType, theName);
    }
    // Removes the name under the static type TInstance; the argument only picks the type.
    template <class TInstance>
    static bool RemoveInstance(const TInstance* /*theInstance*/, std::string_view theName) {
        return RemoveInstance(typeid(TInstance), theName);
    }

private:
    struct TypeEntry {
        std::type_index type;
        std::vector<Item> items; // names unique, in registration order
    };

    template <class T>
    static std::type_index DynamicType(T* p) {
        if constexpr (std::is_polymorphic_v<T>) return typeid(*p);
        else return typeid(T);
    }
    template <class T>
    static void* MostDerived(T* p) {
        if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<void*>(const_cast<std::remove_cv_t<T>*>(p));
        else return const_cast<std::remove_cv_t<T>*>(p);
    }

    bool Insert(Item item);
    const Item* Find(std::type_index type, std::string_view name) const;
    bool Remove(std::type_index type, std::string_view name);

    std::vector<TypeEntry> mItems; // types in order of first registration
    static inline std::unique_ptr<IoC> sSingleton;
};

} // namespace Game::Shapes::Engine::Common
