#pragma once
// A font for UI text: a TrueType file. A null font means the default (DejaVu Sans).

#include <string>

#include "engine/core/Object.h"

namespace engine {

class Font : public Object {
public:
    Font() = default;
    Font(std::string objectName, std::string fontPath) : Object(std::move(objectName)), path(std::move(fontPath)) {}
    std::string path; // empty: the default font
};

} // namespace engine
