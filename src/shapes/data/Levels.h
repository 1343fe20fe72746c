#pragma once
// A level file in memory: levels keyed by id, each of steps keyed by id, each a list of pieces
// (holes and shapes) in file order. Element and attribute names are read in any letter case.

#include <climits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "src/framework/core/IChild.h"
#include "src/framework/io/Stream.h"
#include "src/framework/storage/EntityCollections.h"
#include "src/shapes/data/LevelTypes.h"

namespace Game::Shapes::Data {

namespace StorageEx = Engine::StorageEx;
namespace TokenIO = Engine::Serialization;

// One piece of a step: a hole, or a shape the child drags into one.
class Entity final : public StorageEx::Entity {
public:
    enum class Attribute { Color, Form, IsHole, Speed, MoveDirection, Size, Anchor, Position };

    Entity();
    std::string GetTypeName() const override { return "Shape"; }

    using StorageEx::Entity::GetAttribute;
    using StorageEx::Entity::SetAttribute;
    bool GetAttribute(int theIndex, TokenIO::IWriter& theBuffer) override;
    bool SetAttribute(int theIndex, TokenIO::IReader& theBuffer) override;

    const std::string& ColorId() const { return mColorId; }
    const std::string& FormId() const { return mFormId; }
    const std::string& SizeId() const { return mSizeId; }
    bool IsHole() const { return mIsHole; }
    int SpeedId() const { return mSpeedId; }
    EntityDirection Direction() const { return mDirection; }
    EntityAnchor Anchor() const { return mAnchor; }
    engine::Vector2 Position() const { return mPosition; }

    // For authoring tools and tests; the game only reads pieces.
    struct Fields {
        std::string color = {};
        std::string form = {};
        std::string size = {};
        bool isHole = false;
        int speed = 0;
        EntityDirection direction = EntityDirection::None;
        EntityAnchor anchor = EntityAnchor::Center;
        engine::Vector2 position{0, 0};
    };
    static std::shared_ptr<Entity> Make(const Fields& theFields);

private:
    std::string mColorId;
    std::string mFormId;
    std::string mSizeId;
    bool mIsHole = false;
    int mSpeedId = 0;
    EntityDirection mDirection = EntityDirection::None;
    EntityAnchor mAnchor = EntityAnchor::Center;
    engine::Vector2 mPosition{0, 0};
};

class Step final : public StorageEx::Collections::List<Entity>, public Engine::Common::IOwnerId<int> {
public:
    enum class Attribute { Id, IsFinal };

    Step();
    explicit Step(int theId, bool theIsFinal = false) : Step() { mId = theId, mIsFinal = theIsFinal; }

    int Id() const override { return mId; }
    void SetId(int theId) override { mId = theId; }
    bool IsFinal() const { return mIsFinal; }

    StorageEx::EntityPtr Allocate(std::string_view theTypeName) override;
    using List::GetAttribute;
    using List::SetAttribute;
    bool GetAttribute(int theIndex, TokenIO::IWriter& theBuffer) override;
    bool SetAttribute(int theIndex, TokenIO::IReader& theBuffer) override;

private:
    int mId = INT_MIN;
    bool mIsFinal = false;
};

class Level final : public StorageEx::Collections::Dictionary<int, Step>, public Engine::Common::IOwnerId<int> {
public:
    enum class Attribute { Id, Type };

    Level();
    explicit Level(int theId, LevelType theType = LevelType::Colors) : Level() { mId = theId, mType = theType; }

    int Id() const override { return mId; }
    void SetId(int theId) override { mId = theId; }
    LevelType Type() const { return mType; }

    std::shared_ptr<Step> GetStep(int theStepId) const { return (*this)[theStepId]; }
    bool HasStep(int theStepId) const { return ContainsKey(theStepId); }

    StorageEx::EntityPtr Allocate(std::string_view theTypeName) override;
    using Dictionary::GetAttribute;
    using Dictionary::SetAttribute;
    bool GetAttribute(int theIndex, TokenIO::IWriter& theBuffer) override;
    bool SetAttribute(int theIndex, TokenIO::IReader& theBuffer) override;

private:
    int mId = INT_MIN;
    LevelType mType = LevelType::Colors;
};

class Levels final : public StorageEx::Collections::Dictionary<int, Level> {
public:
    Levels() : Dictionary("Levels") {}

    std::shared_ptr<Level> GetLevel(int theLevelId) const { return (*this)[theLevelId]; }

    // From the data folder, the shipped files or the packed copy (the reader empties this
    // first); false only when nothing could be opened, whatever the reading reported.
    bool Load(std::string_view thePath);
    // Whether the whole document read as a level file.
    bool Read(Engine::IO::Stream& theStream);
    bool Save(std::string_view thePath);

    StorageEx::EntityPtr Allocate(std::string_view theTypeName) override;
};

// "colors.xml" for "Colors": the game type in lower case and ".xml".
std::string LevelFileName(std::string_view theGameType);

} // namespace Game::Shapes::Data
