/*
 * Maps level files to objects and back. The XML serializer works on a Levels object: Allocate
 * makes the child for an element name, from Levels down through Level and Step to Entity, while
 * GetAttribute and SetAttribute move one attribute at a time, chosen by index. The name tables tie
 * the attributes to their text, so a new attribute needs an enumerator, a table row and a case in
 * both methods. Load and Save open the stream and hand it to the serializer.
 */
#include "src/shapes/data/Levels.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "src/framework/io/FileEx.h"
#include "src/framework/serialization/ReaderWriter.h"
#include "src/framework/storage/XmlSerializer.h"

namespace Common = Game::Shapes::Engine::Common;
using Game::Shapes::Data::Entity;
using Game::Shapes::Data::Level;
using Game::Shapes::Data::Step;

// The rows follow the order of the enum. GetAttribute and SetAttribute cast their index straight
// to Attribute, so an index has to equal the enumerator's value.
template <>
struct Common::EnumInfo<Entity::Attribute> {
    using E = Entity::Attribute;
    static constexpr EnumMember<E> members[] = {
        {"Color", E::Color},   {"Form", E::Form}, {"IsHole", E::IsHole}, {"Speed", E::Speed}, {"MoveDirection", E::MoveDirection},
        {"Size", E::Size},     {"Anchor", E::Anchor}, {"Position", E::Position}};
};
template <>
struct Common::EnumInfo<Step::Attribute> {
    static constexpr EnumMember<Step::Attribute> members[] = {{"Id", Step::Attribute::Id}, {"IsFinal", Step::Attribute::IsFinal}};
};
template <>
struct Common::EnumInfo<Level::Attribute> {
    static constexpr EnumMember<Level::Attribute> members[] = {{"Id", Level::Attribute::Id}, {"Type", Level::Attribute::Type}};
};

namespace Game::Shapes::Data {

namespace {

using Engine::Serialization::Reader;
using StorageEx::SameNameIgnoringCase;

template <class TAttribute>
const StorageEx::AttributeNames* NamesOf() {
    // Built at the first call for each attribute enum and then shared by all objects of that type.
    // Static storage keeps the returned pointer valid after the constructor that asked for it has
    // finished.
    static const StorageEx::AttributeNames names = StorageEx::AttributeNames::FromEnum<TAttribute>();
    return &names;
}

} // namespace

Entity::Entity() : StorageEx::Entity(NamesOf<Attribute>()) {}

std::shared_ptr<Entity> Entity::Make(const Fields& f) {
    auto e = std::make_shared<Entity>();
    e->mColorId = f.color;
    e->mFormId = f.form;
    e->mSizeId = f.size;
    e->mIsHole = f.isHole;
    e->mSpeedId = f.speed;
    e->mDirection = f.direction;
    e->mAnchor = f.anchor;
    e->mPosition = f.position;
    return e;
}

bool Entity::GetAttribute(int theIndex, TokenIO::IWriter& w) {
    switch (static_cast<Attribute>(theIndex)) {
    case Attribute::Color: return w.Write(mColorId);
    case Attribute::Form: return w.Write(mFormId);
    case Attribute::IsHole: return w.Write(mIsHole);
    case Attribute::Speed: return w.Write(static_cast<std::int32_t>(mSpeedId));
    case Attribute::MoveDirection: return w.Write(Common::EnumName(mDirection));
    case Attribute::Size: return w.Write(mSizeId);
    case Attribute::Anchor: return w.Write(Common::EnumName(mAnchor));
    // One attribute carries two values, x and then y, and SetAttribute must read them in the same
    // order. A failed x stops the write before y.
    case Attribute::Position: return w.Write(mPosition.x) && w.Write(mPosition.y);
    }
    // Reached only with an index that matches no enumerator, since each case returns.
    return false;
}

bool Entity::SetAttribute(int theIndex, TokenIO::IReader& r) {
    switch (static_cast<Attribute>(theIndex)) {
    case Attribute::Color: return r.Read(mColorId);
    case Attribute::Form: return r.Read(mFormId);
    case Attribute::IsHole: return r.Read(mIsHole);
    case Attribute::Speed: {
        // The value passes through a 32-bit local, matching the type GetAttribute writes. The
        // member is assigned even when the read fails, and then holds 0 unless Read put something
        // else in v.
        std::int32_t v = 0;
        const bool ok = r.Read(v);
        mSpeedId = v;
        return ok;
    }
    case Attribute::MoveDirection: return Reader::TryReadEnum(r, mDirection);
    case Attribute::Size: return r.Read(mSizeId);
    case Attribute::Anchor: return Reader::TryReadEnum(r, mAnchor);
    case Attribute::Position: {
        // The two reads are separate statements so that y is still read when x fails; joining them
        // with && would skip it.
        const bool x = r.Read(mPosition.x);
        const bool y = r.Read(mPosition.y);
        return x && y;
    }
    }
    return false;
}

Step::Step() : List("Step", NamesOf<Attribute>()) {}

// Decides what a step may contain: "Shape" or "shape" gives a new piece, and another name gives
// null. Level and Levels do the same for their own child elements.
StorageEx::EntityPtr Step::Allocate(std::string_view theTypeName) {
    return SameNameIgnoringCase(theTypeName, "Shape") ? std::make_shared<Data::Entity>() : nullptr;
}

bool Step::GetAttribute(int theIndex, TokenIO::IWriter& w) {
    switch (static_cast<Attribute>(theIndex)) {
    case Attribute::Id: return w.Write(static_cast<std::int32_t>(mId));
    case Attribute::IsFinal: return w.Write(mIsFinal);
    }
    return false;
}

bool Step::SetAttribute(int theIndex, TokenIO::IReader& r) {
    switch (static_cast<Attribute>(theIndex)) {
    case Attribute::Id: {
        std::int32_t v = 0;
        const bool ok = r.Read(v);
        mId = v;
        return ok;
    }
    case Attribute::IsFinal: return r.Read(mIsFinal);
    }
    return false;
}

Level::Level() : Dictionary("Level", NamesOf<Attribute>()) {}

StorageEx::EntityPtr Level::Allocate(std::string_view theTypeName) {
    return SameNameIgnoringCase(theTypeName, "Step") ? std::make_shared<Step>() : nullptr;
}

bool Level::GetAttribute(int theIndex, TokenIO::IWriter& w) {
    switch (static_cast<Attribute>(theIndex)) {
    case Attribute::Id: return w.Write(static_cast<std::int32_t>(mId));
    case Attribute::Type: return w.Write(Common::EnumName(mType));
    }
    return false;
}

bool Level::SetAttribute(int theIndex, TokenIO::IReader& r) {
    switch (static_cast<Attribute>(theIndex)) {
    case Attribute::Id: {
        std::int32_t v = 0;
        const bool ok = r.Read(v);
        mId = v;
        return ok;
    }
    case Attribute::Type: return Reader::TryReadEnum(r, mType);
    }
    return false;
}

StorageEx::EntityPtr Levels::Allocate(std::string_view theTypeName) {
    return SameNameIgnoringCase(theTypeName, "Level") ? std::make_shared<Level>() : nullptr;
}

// The result comes straight from the deserializer. Load drops it, so a caller that must know
// whether the content was read has to open the stream and call this directly.
bool Levels::Read(Engine::IO::Stream& theStream) {
    return StorageEx::Serialization::XmlSerializer::Deserialize(&theStream, nullptr, this);
}

bool Levels::Load(std::string_view thePath) {
    std::unique_ptr<Engine::IO::Stream> stream = Engine::IO::FileEx::OpenRead(thePath);
    if (!stream) {
        engine::Debug::LogFormat("Can't open file '{0}'", thePath);
        return false;
    }
    Read(*stream);
    stream->Close();
    return true;
}

bool Levels::Save(std::string_view thePath) {
    std::unique_ptr<Engine::IO::Stream> stream = Engine::IO::FileEx::OpenWrite(thePath);
    // False means only that the stream could not be opened; the outcome of Serialize does not
    // reach the caller.
    if (!stream) return false;
    StorageEx::Serialization::XmlSerializer::Serialize(stream.get(), nullptr, this);
    stream->Close();
    return true;
}

std::string LevelFileName(std::string_view theGameType) {
    std::string name(theGameType);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can become.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".xml";
}

} // namespace Game::Shapes::Data
