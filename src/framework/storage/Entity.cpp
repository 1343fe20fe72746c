/*
 * Resolves attribute names to table indexes and gives containers their shared child handling. A
 * lookup by name turns into an index, and the index overload, which a record overrides, does the
 * real reading or writing. Container keeps no children of its own here: it reaches them through
 * GetEnumerator and creates them through Allocate, while Add and Remove only maintain the parent
 * link. A derived collection therefore stores the item itself and calls these base methods for the
 * link.
 */
#include "src/framework/storage/Entity.h"

#include <cstring>

#include "engine/text/Xml.h"

namespace Game::Shapes::Engine::StorageEx {

bool detail::SameNameFolded(std::string_view a, std::string_view b) {
    if (a == b || (a.size() == b.size() && Common::detail::EqualsIgnoreCase(a, b))) return true;
    // Plain ASCII names were already decided above. Folding ignores the sizes, because a letter's
    // other case can take a different number of UTF-8 bytes.
    bool ascii = true;
    for (unsigned char c : a) ascii = ascii && c < 0x80;
    for (unsigned char c : b) ascii = ascii && c < 0x80;
    if (ascii) return false;
    return engine::text::FoldCase(a) == engine::text::FoldCase(b);
}

const std::string& AttributeNames::GetName(int theIndex) const {
    static const std::string empty;
    return theIndex >= 0 && theIndex < Count() ? mNames[static_cast<std::size_t>(theIndex)] : empty;
}

int AttributeNames::GetIndex(std::string_view theName) const {
    // Tables are short: a scan for the exact name (what a written file holds), then one with an
    // ASCII comparison, folding only for other letters.
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i].size() == theName.size() && std::memcmp(mNames[i].data(), theName.data(), theName.size()) == 0)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i].size() == theName.size() && Common::detail::EqualsIgnoreCase(mNames[i], theName))
            return static_cast<int>(i);
    for (unsigned char c : theName) {
        if (c >= 0x80) {
            auto it = mIndexes.find(engine::text::FoldCase(theName));
            return it == mIndexes.end() ? -1 : it->second;
        }
    }
    return -1;
}

void AttributeNames::AddName(std::string_view name) {
    // Count() is still the old size here, so the third name gets index 2. A duplicate throws
    // before either vector has grown, which keeps all three members in step.
    const auto [it, added] = mIndexes.emplace(engine::text::FoldCase(name), Count());
    if (!added) throw std::invalid_argument("An item with the same key has already been added: " + std::string(name));
    mNames.emplace_back(name);
    mWritable.push_back(engine::XmlWriter::IsValidName(name));
}

bool Attributes::SetAttribute(std::string_view theName, Serialization::IReader* theBuffer) {
    if (!theBuffer) return false;
    const int index = GetAttributeIndex(theName);
    return index >= 0 && SetAttribute(index, *theBuffer);
}

bool Attributes::GetAttribute(std::string_view theName, Serialization::IWriter& theBuffer) {
    const int index = GetAttributeIndex(theName);
    return index >= 0 && GetAttribute(index, theBuffer);
}

bool Container::Contains(const IEntity* theItem) const {
    for (const EntityPtr& e : GetEnumerator())
        if (e.get() == theItem) return true;
    return false;
}

bool Container::Add(const EntityPtr& theItem) {
    // An item without IChild has no link to set and is accepted; a child that already has a parent
    // is refused and keeps it.
    if (auto* child = Common::FastCast<Common::IChild>(theItem.get())) {
        if (child->Parent()) return false;
        child->SetParent(this);
    }
    return true;
}

bool Container::Remove(const EntityPtr& theItem) {
    auto* child = Common::FastCast<Common::IChild>(theItem.get());
    if (!child) return true;
    if (!child->Parent()) return false;
    child->SetParent(nullptr);
    return true;
}

void Container::ReleaseChildren() {
    // The enumerator is a copy that shares ownership, so children stay alive and the loop stays
    // valid whatever Dispose does.
    for (const EntityPtr& e : GetEnumerator()) {
        if (auto* child = Common::FastCast<Common::IChild>(e.get())) child->SetParent(nullptr);
        if (auto* resettable = Common::FastCast<Common::IResettable>(e.get())) resettable->Dispose();
    }
}

IEntity* Container::Copy(IEntity* theEntity) {
    auto* other = ContainerOf(theEntity);
    // Copying from itself must stop here, since Clear would empty the source.
    if (!other || theEntity == this) return this;
    Clear();
    for (const EntityPtr& e : other->GetEnumerator()) {
        if (!e) continue;
        EntityPtr copy = Allocate(e->GetTypeName());
        if (!copy) copy = Allocate("");
        if (!copy) continue;
        // Copy comes before Add because a Dictionary files an item under the id it has at that
        // moment.
        copy->Copy(e.get());
        Add(copy);
    }
    return this;
}

} // namespace Game::Shapes::Engine::StorageEx
