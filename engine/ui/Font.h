#pragma once
// A font for UI text: a TrueType file. A null font means the default (DejaVu Sans).

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Font : public Object {
public:
    Font() = default;
    Font(std::string name, std::string path) : Object(std::move(name)), path(std::move(path)) {}
    std::string path; // empty: the default font
};

} // namespace engine
