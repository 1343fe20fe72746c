/*
 * Builds levels from a fixed pseudo-random sequence and turns them into XML text. GenerateLevels
 * seeds one Sequence per game and passes it by reference through every MakeStep call, so each draw
 * depends on all those before it. Adding, removing or reordering a draw therefore changes every
 * later piece in the file.
 */
#include "src/shapes/levels/LevelGenerator.h"

#include <algorithm>
#include <array>

#include "src/framework/io/Stream.h"
#include "src/framework/storage/XmlSerializer.h"

namespace Game::Shapes::Levels {

namespace {

using Data::Entity;
using Data::EntityDirection;
using Data::LevelType;

constexpr std::array<EntityDirection, 8> kDirections = {
    EntityDirection::UpRight, EntityDirection::Left,    EntityDirection::DownLeft, EntityDirection::Up,
    EntityDirection::Right,   EntityDirection::UpLeft, EntityDirection::Down,     EntityDirection::DownRight};

// A small fixed sequence, so the files are the same on every run.
struct Sequence {
    unsigned state;
    // A linear congruential step in which unsigned overflow simply wraps. The result comes from
    // the upper bits because the low bits of such a generator repeat quickly. With 32-bit
    // unsigned, state 17 becomes 1579902326, its upper half is 24107, and a bound of 5 gives 2.
    // The bound must not be 0.
    unsigned Next(unsigned theBound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % theBound;
    }
};

template <std::size_t N>
const char* Pick(const char* const (&theNames)[N], unsigned theIndex) {
    // The index wraps, so callers may add an offset to a drawn number: colour 5 + 1 is "red"
    // again.
    return theNames[theIndex % N];
}

std::shared_ptr<Data::Step> MakeStep(LevelType theType, int theLevelId, int theStepId, Sequence& theSequence) {
    auto step = std::make_shared<Data::Step>(theStepId);
    // Level 1 step 1 has 2 pairs, level 4 step 3 has 2 + 1 + 1 = 4, and 4 is the ceiling.
    const int pairs = std::min(2 + (theLevelId - 1) / 3 + (theStepId - 1) / 2, 4);
    // The first levels keep the holes still and the shapes slow; later ones speed both up.
    const int shapeSpeed = std::min(5 + theLevelId * 3, 60);
    // Level 3 is the first with moving holes, at 6; the ceiling of 30 is reached at level 15.
    const int holeSpeed = theLevelId <= 2 ? 0 : std::min(theLevelId * 2, 30);
    // All three numbers are drawn for every game, though the size is used just for Sizes, so the
    // draws at this point don't depend on the type.
    const unsigned form = theSequence.Next(5);
    const unsigned color = theSequence.Next(6);
    const unsigned size = theSequence.Next(3);
    struct Piece {
        const char* form;
        const char* color;
        const char* size;
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < pairs; ++i) {
        const unsigned k = static_cast<unsigned>(i);
        switch (theType) {
        case LevelType::Sizes: pieces.push_back({Pick(GeneratedPieces::Forms, form), Pick(GeneratedPieces::Colors, color), Pick(GeneratedPieces::Sizes, size + k)}); break;
        case LevelType::Names: pieces.push_back({Pick(GeneratedPieces::Forms, form + k), Pick(GeneratedPieces::Colors, color + k), "medium"}); break;
        default: pieces.push_back({Pick(GeneratedPieces::Forms, form), Pick(GeneratedPieces::Colors, color + k), "medium"}); break;
        }
    }
    // The x of a file position is in fifteenths of the half-width.
    auto slot = [pairs](int i) { return (static_cast<float>(i) - static_cast<float>(pairs - 1) / 2) * 12.0f / 4.0f; };
    // Slots are 3 apart and centred on 0: two pairs stand at -1.5 and 1.5, four at -4.5, -1.5, 1.5
    // and 4.5. A still hole draws no direction.
    for (int i = 0; i < pairs; ++i)
        step->Add(Entity::Make({.color = pieces[static_cast<std::size_t>(i)].color,
                                .form = pieces[static_cast<std::size_t>(i)].form,
                                .size = pieces[static_cast<std::size_t>(i)].size,
                                .isHole = true,
                                .speed = holeSpeed,
                                .direction = holeSpeed ? kDirections[theSequence.Next(8)] : EntityDirection::None,
                                .position = {slot(i), 2.0f}}));
    // The shapes stand in another order than their holes.
    const int shift = 1 + static_cast<int>(theSequence.Next(static_cast<unsigned>(std::max(pairs - 1, 1))));
    for (int i = 0; i < pairs; ++i) {
        // The shift lies between 1 and pairs - 1, so no shape stands below its own hole's slot.
        // With 3 pairs and a shift of 2, the slots take pieces 2, 0 and 1.
        const Piece& piece = pieces[static_cast<std::size_t>((i + shift) % pairs)];
        step->Add(Entity::Make({.color = piece.color,
                                .form = piece.form,
                                .size = piece.size,
                                .speed = shapeSpeed,
                                .direction = kDirections[theSequence.Next(8)],
                                .position = {slot(i), -2.0f}}));
    }
    return step;
}

} // namespace

Data::Levels GenerateLevels(LevelType theType, int theLevelCount) {
    Data::Levels levels;
    // The seed comes from the enum's number, so renumbering LevelType changes the files. Levels
    // are made in order, so a larger count leaves the earlier ones as they were.
    Sequence sequence{static_cast<unsigned>(theType) * 7919u + 17u};
    for (int id = 1; id <= theLevelCount; ++id) {
        auto level = std::make_shared<Data::Level>(id, theType);
        // Levels 1 and 2 have 2 steps, level 3 has 3, and from level 7 on there are 5.
        const int steps = std::min(2 + (id - 1) / 2, 5);
        for (int s = 1; s <= steps; ++s) level->Add(MakeStep(theType, id, s, sequence));
        levels.Add(level);
    }
    return levels;
}

std::string WriteLevels(Data::Levels& theLevels) {
    Engine::IO::MemoryStream stream;
    Engine::StorageEx::Serialization::XmlSerializer::Serialize(&stream, nullptr, &theLevels);
    return stream.data();
}

} // namespace Game::Shapes::Levels
