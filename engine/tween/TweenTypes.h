#pragma once
// Small option types shared by tweens, sequences and their handles.

#include <string>
#include <variant>

namespace engine {

// Restart: every loop runs from the start value again. Yoyo: every second loop runs back.
enum class LoopType { Restart, Yoyo };

// Fast: each Euler axis takes the shortest way (never more than 180 degrees).
// FastBeyond360: the angles are tweened as given, so 720 turns twice.
enum class RotateMode { Fast, FastBeyond360 };

enum class PathType { CatmullRom };
// Sidescroller2D: an oriented path turns the object about z only, its +x along the path.
enum class PathMode { Sidescroller2D };

// Groups tweens for KillById: a number or a text; empty matches nothing.
using TweenId = std::variant<std::monostate, int, std::string>;

} // namespace engine
