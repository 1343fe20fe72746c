#pragma once
// Entity and attribute storage: trees of records kept as XML documents. An entity is one
// element named by its type name; its attributes, named by an enum's members, are written into
// and read from token text; a container's children are its child elements.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/CaseFold.h"
#include "src/framework/core/EnumNames.h"
#include "src/framework/core/IChild.h"
#include "src/framework/core/IResettable.h"
#include "src/framework/serialization/IReader.h"

namespace Game::Shapes::Engine::StorageEx {

class IEntity;
using EntityPtr = std::shared_ptr<IEntity>;

class IAttributes;
class IContainer;
class AttributeNames;

class IEntity {
public:
    virtual ~IEntity() = default;
    virtual std::string GetTypeName() const = 0;
    virtual IEntity* Copy(IEntity* theEntity) = 0;
    // The entity's other faces without a cast (Entity and Container answer for themselves).
    virtual IAttributes* AsAttributes() { return nullptr; }
    virtual IContainer* AsContainer() { return nullptr; }
};

class IAttributes {
public:
    virtual ~IAttributes() = default;
    virtual bool SetAttribute(int theIndex, Serialization::IReader& theBuffer) = 0;
    virtual bool SetAttribute(std::string_view theName, Serialization::IReader* theBuffer) = 0;
    virtual bool GetAttribute(int theIndex, Serialization::IWriter& theBuffer) = 0;
    virtual bool GetAttribute(std::string_view theName, Serialization::IWriter& theBuffer) = 0;
    virtual std::string GetAttributeName(int theIndex) const = 0;
    virtual int GetAttributeIndex(std::string_view theName) const = 0;
    virtual bool IsDefaultAttribute(int theIndex) const = 0;
    virtual int GetAttributeCount() const = 0;
    // The name table behind the three lookups above, when they answer from one (the storage
    // then reads names from it directly).
    virtual const AttributeNames* GetAttributeNames() const { return nullptr; }
};

class IContainer {
public:
    virtual ~IContainer() = default;
    virtual int Count() const = 0;
    // A new child for an element name; null for a name it does not hold.
    virtual EntityPtr Allocate(std::string_view theTypeName) = 0;
    virtual bool Contains(const IEntity* theItem) const = 0;
    virtual bool Add(const EntityPtr& theItem) = 0;
    virtual bool Remove(const EntityPtr& theItem) = 0;
    virtual void Clear() = 0;
    // The children in enumeration order.
    virtual std::vector<EntityPtr> GetEnumerator() const = 0;
};

// Free attributes without a name in the entity's table.
class IUserAttributes {
public:
    virtual ~IUserAttributes() = default;
    virtual bool TryGetUserAttribute(std::string_view theName, std::string& theValue) const = 0;
    virtual void SetUserAttribute(std::string_view theName, std::string_view theValue) = 0;
    virtual bool RemoveUserAttribute(std::string_view theName) = 0;
    virtual void RemoveAllUserAttributes() = 0;
    virtual std::vector<std::string> GetUserAttributeEnumerator() const = 0;
    virtual int GetUserAttributeCount() const = 0;
};

// The attribute names of one record type, from an enum's members in value order.
class AttributeNames {
public:
    template <class TEnum>
    static AttributeNames FromEnum() {
        AttributeNames names;
        for (const auto& m : Common::EnumInfo<TEnum>::members) names.AddName(m.name);
        return names;
    }
    int Count() const { return static_cast<int>(mNames.size()); }
    // "" outside the table.
    const std::string& GetName(int theIndex) const;
    // By the lower-cased name; -1 when absent.
    int GetIndex(std::string_view theName) const;
    // The same, trying `theHint` first (documents keep the table's order).
    int GetIndex(std::string_view theName, int theHint) const {
        if (theHint >= 0 && theHint < Count()) {
            // Names are short: compared in line rather than by a memcmp call.
            const std::string& hinted = mNames[static_cast<std::size_t>(theHint)];
            std::size_t i = 0;
            if (hinted.size() == theName.size())
                while (i < theName.size() && hinted[i] == theName[i]) ++i;
            if (hinted.size() == theName.size() && i == theName.size()) return theHint;
        }
        return GetIndex(theName);
    }
    // Whether the name can be written as an XML attribute name (checked once, here).
    bool IsWritableName(int theIndex) const { return mWritable[static_cast<std::size_t>(theIndex)]; }

private:
    // Throws std::invalid_argument for names equal when lower-cased.
    void AddName(std::string_view name);
    std::vector<std::string> mNames;
    std::vector<bool> mWritable;
    std::unordered_map<std::string, int> mIndexes;
};

class Attributes : public IAttributes {
public:
    explicit Attributes(const AttributeNames* theNames = nullptr) : mAttributeNames(theNames) {}

    bool SetAttribute(int, Serialization::IReader&) override { return false; }
    bool SetAttribute(std::string_view theName, Serialization::IReader* theBuffer) override;
    bool GetAttribute(int, Serialization::IWriter&) override { return false; }
    bool GetAttribute(std::string_view theName, Serialization::IWriter& theBuffer) override;
    // Final: the storage reads names from the table itself (GetAttributeNames).
    std::string GetAttributeName(int theIndex) const final {
        return mAttributeNames ? mAttributeNames->GetName(theIndex) : std::string();
    }
    int GetAttributeIndex(std::string_view theName) const final {
        return mAttributeNames ? mAttributeNames->GetIndex(theName) : -1;
    }
    bool IsDefaultAttribute(int) const override { return false; }
    int GetAttributeCount() const final { return mAttributeNames ? mAttributeNames->Count() : 0; }
    const AttributeNames* GetAttributeNames() const final { return mAttributeNames; }

protected:
    const AttributeNames* mAttributeNames;
};

class Entity : public Attributes, public IEntity, public Common::IResettable {
public:
    using Attributes::Attributes;
    void Dispose() override {}
    void Expose() override {}
    // The base copies nothing.
    IEntity* Copy(IEntity* /*theEntity*/) override { return this; }
    IAttributes* AsAttributes() override { return this; }
};

// Owns its children: clearing or disposing it disposes them.
class Container : public Entity, public IContainer {
public:
    using Entity::Entity;
    int Count() const override { return 0; }
    bool Contains(const IEntity* theItem) const override;
    bool Add(const EntityPtr& theItem) override;
    bool Remove(const EntityPtr& theItem) override;
    void Clear() override { ReleaseChildren(); }
    void Dispose() override { ReleaseChildren(); }
    // Children allocated by the other's type names and copied; own attributes are not copied.
    IEntity* Copy(IEntity* theEntity) override;
    IContainer* AsContainer() override { return this; }

protected:
    void ReleaseChildren();
};

// The entity's faces, by the fast accessors when it answers them.
inline IAttributes* AttributesOf(IEntity* e) {
    if (!e) return nullptr;
    if (IAttributes* a = e->AsAttributes()) return a;
    return Common::FastCast<IAttributes>(e);
}
inline IContainer* ContainerOf(IEntity* e) {
    if (!e) return nullptr;
    if (IContainer* c = e->AsContainer()) return c;
    return Common::FastCast<IContainer>(e);
}

namespace detail {
bool SameNameFolded(std::string_view a, std::string_view b);
}

// Case-insensitive comparison of element and attribute names. Names usually match exactly,
// which is checked in line.
inline bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        std::size_t i = 0;
        while (i < a.size() && a[i] == b[i]) ++i;
        if (i == a.size()) return true;
    }
    return detail::SameNameFolded(a, b);
}

} // namespace Game::Shapes::Engine::StorageEx
