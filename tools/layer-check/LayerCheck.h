#pragma once
// Checks the source tree's includes against the CMake targets: a file may include a header of
// its own target or of a target it links (directly or through others), and the layers point
// one way: app -> content -> src -> engine.

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace layer_check {

struct Target {
    std::string name;
    std::string type;  // CMake's: STATIC_LIBRARY, INTERFACE_LIBRARY, EXECUTABLE, ...
    std::filesystem::path dir;
    std::vector<std::filesystem::path> sources;
    std::vector<std::string> deps;  // link items; names that are no target here are ignored
};

// Reads the graph CMake writes (tab-separated "target", "source" and "dep" records).
// Throws std::runtime_error naming the line of a malformed record.
std::map<std::string, Target> ParseGraph(std::istream& in);

struct Include {
    int line;
    std::string path;  // as written between the quotes
};

// The `#include "..."` lines of a source file (angle-bracket includes are the libraries').
std::vector<Include> QuotedIncludes(std::istream& in);

// Why `from` may not include `to` (both relative to the repository root) by the layer
// arrows; empty when the layers allow it.
std::string LayerRuleBroken(const std::filesystem::path& from, const std::filesystem::path& to);

struct Violation {
    std::filesystem::path file;  // relative to the root
    int line;
    std::string message;
};

class Checker {
public:
    Checker(std::map<std::string, Target> targets, std::filesystem::path root);

    // The targets a file belongs to: those compiling it; for a header, those compiling the
    // source file of the same name beside it, else the targets of the nearest folder that has
    // any (libraries before programs). Empty for a file of no target, and for a source file
    // that no target compiles.
    std::vector<const Target*> OwnersOf(const std::filesystem::path& file) const;
    // Whether `from` is `to` or links it, directly or through other targets.
    bool Reaches(const std::string& from, const std::string& to) const;

    // Checks one file (an absolute path under the root).
    std::vector<Violation> CheckFile(const std::filesystem::path& file) const;
    // Checks every C/C++ source and header under the root's code folders.
    std::vector<Violation> CheckTree() const;

private:
    const std::set<std::string>& Closure(const std::string& name) const;

    std::map<std::string, Target> targets_;
    std::filesystem::path root_;
    std::map<std::filesystem::path, std::vector<const Target*>> bySource_;
    std::map<std::filesystem::path, std::vector<const Target*>> byDir_;
    mutable std::map<std::string, std::set<std::string>> closures_;
};

} // namespace layer_check
