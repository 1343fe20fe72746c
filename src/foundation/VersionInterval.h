#pragma once
// A range of dotted version numbers such as 1.4.0, compared part by part.

#include <string>

namespace _Scripts {

class VersionInterval {
public:
    std::string Start;
    std::string End;

    VersionInterval() = default;
    VersionInterval(std::string start, std::string end);

    // True when, for each of the first `depth` parts, the version's part lies between Start's and
    // End's part of the same index (each part on its own, not the version as a whole).
    // Throws std::invalid_argument on a non-numeric part or when a version has fewer than depth parts.
    bool Contains(const std::string& version, int depth) const;
};

} // namespace _Scripts
