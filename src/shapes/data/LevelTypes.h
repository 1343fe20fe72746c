/*
 * Defines the enums for a level's type and for a piece's direction and anchor, with a table for
 * each that pairs every enumerator with its text. Levels.cpp writes these values with EnumName and
 * reads them with TryReadEnum, so an enumerator added here needs a row in its table as well.
 */
#pragma once
// The enums a level file writes by name.

#include "src/framework/core/EnumNames.h"

namespace Game::Shapes::Data {

enum class LevelType { Unknown = 0, Colors = 1, Sizes = 2, Names = 3 };

enum class EntityDirection { None = 0, Up, Down, Left, Right, UpLeft, UpRight, DownLeft, DownRight };

// Count is the number of anchors, not an anchor.
enum class EntityAnchor { TopLeft = 0, TopCenter, TopRight, MiddleLeft, Center, MiddleRight, BottomLeft, BottomCenter, BottomRight, Count };

} // namespace Game::Shapes::Data

// The specializations stand outside Data because a template can only be specialized in a namespace
// that encloses it. They must also be seen before any code that uses EnumInfo for these enums.
template <>
struct Game::Shapes::Engine::Common::EnumInfo<Game::Shapes::Data::LevelType> {
    using E = Game::Shapes::Data::LevelType;
    static constexpr EnumMember<E> members[] = {
        {"Unknown", E::Unknown}, {"Colors", E::Colors}, {"Sizes", E::Sizes}, {"Names", E::Names}};
};

template <>
struct Game::Shapes::Engine::Common::EnumInfo<Game::Shapes::Data::EntityDirection> {
    using E = Game::Shapes::Data::EntityDirection;
    static constexpr EnumMember<E> members[] = {
        {"None", E::None},     {"Up", E::Up},           {"Down", E::Down},         {"Left", E::Left},          {"Right", E::Right},
        {"UpLeft", E::UpLeft}, {"UpRight", E::UpRight}, {"DownLeft", E::DownLeft}, {"DownRight", E::DownRight}};
};

template <>
struct Game::Shapes::Engine::Common::EnumInfo<Game::Shapes::Data::EntityAnchor> {
    using E = Game::Shapes::Data::EntityAnchor;
    // Count has a row too; its value is 9, one past BottomRight at 8.
    static constexpr EnumMember<E> members[] = {
        {"TopLeft", E::TopLeft},       {"TopCenter", E::TopCenter},   {"TopRight", E::TopRight},
        {"MiddleLeft", E::MiddleLeft}, {"Center", E::Center},         {"MiddleRight", E::MiddleRight},
        {"BottomLeft", E::BottomLeft}, {"BottomCenter", E::BottomCenter}, {"BottomRight", E::BottomRight},
        {"Count", E::Count}};
};
