/*
 * Parses the target graph, collects quoted includes, and decides for each include whether it is
 * allowed. A Checker indexes the parsed targets by source file and by folder. CheckTree gathers
 * the code files and passes each to CheckFile, which resolves every quoted include to a file,
 * applies the layer rule, and then compares the owners of both files through the link closure.
 * Paths are compared as normalised text, so the graph and the root have to spell them the same
 * way. Closures are computed on first use and kept for later includes.
 */
#include "tools/layer-check/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace layer_check {

namespace fs = std::filesystem;

namespace {

// Keeps empty fields, so two tabs in a row give an empty string between them and the field count
// stays meaningful. The result has at least one field, which lets callers read the first without a
// check.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// Any type other than EXECUTABLE counts, interface libraries included.
bool IsLibrary(const Target& target) { return target.type != "EXECUTABLE"; }

// The match is case-sensitive, so a file ending in .H is not picked up.
bool IsCode(const fs::path& file) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".hh", ".inl", ".c", ".cc", ".cpp", ".cxx"};
    return kExtensions.count(file.extension().string()) != 0;
}

bool IsHeader(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".hh" || ext == ".inl";
}

// The first path component: src/shell/Tile.h gives src.
std::string TopFolder(const fs::path& relative) {
    return relative.empty() ? std::string() : relative.begin()->string();
}

// Works on the text of the paths without touching the disk. Forward slashes keep reports the same
// on every platform.
std::string Relative(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).generic_string();
}

} // namespace

std::map<std::string, Target> ParseGraph(std::istream& in) {
    std::map<std::string, Target> targets;
    std::string line;
    int number = 0;
    // Captures the counter by reference to report the line being read. It always throws, so the
    // code after a call to it can rely on the condition that was checked.
    auto fail = [&number](const std::string& why) {
        throw std::runtime_error("target graph line " + std::to_string(number) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++number;
        // Skipped, but already counted, so line numbers in errors match the file.
        if (line.empty()) continue;
        const std::vector<std::string> f = SplitTabs(line);
        if (f[0] == "target") {
            if (f.size() != 4 || f[1].empty()) fail("expected: target, name, type, folder");
            // A second record for the same name replaces the type and folder but keeps the sources
            // and deps gathered so far.
            Target& t = targets[f[1]];
            t.name = f[1];
            t.type = f[2];
            t.dir = fs::path(f[3]).lexically_normal();
        } else if (f[0] == "source" || f[0] == "dep") {
            if (f.size() != 3) fail("expected: " + f[0] + ", target, value");
            // The target must already be declared. The name a dep points to is not checked here,
            // so it may be declared later or not at all.
            auto it = targets.find(f[1]);
            if (it == targets.end()) fail("unknown target " + f[1]);
            if (f[0] == "source")
                it->second.sources.push_back(fs::path(f[2]).lexically_normal());
            else
                it->second.deps.push_back(f[2]);
        } else {
            fail("unknown record " + f[0]);
        }
    }
    return targets;
}

// Reads line by line without preprocessing, so an include inside an inactive #if block is returned
// too.
std::vector<Include> QuotedIncludes(std::istream& in) {
    // Anchored to the start of the line, which leaves out directives behind // or inside a string.
    // The path must have at least one character, and text after the closing quote is ignored.
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Include> includes;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::smatch match;
        // The cheap substring search spares lines without the word the cost of the regex.
        if (line.find("include") != std::string::npos && std::regex_search(line, match, kInclude))
            includes.push_back({number, match[1].str()});
    }
    return includes;
}

std::string LayerRuleBroken(const fs::path& from, const fs::path& to) {
    // Maps a top folder to those it may not include. A folder without an entry, such as app or
    // tests, may include anything. A new layer needs its own entry and has to be added to the sets
    // of the layers below it.
    static const std::map<std::string, std::set<std::string>> kForbidden{
        {"engine", {"src", "content", "app"}},
        {"src", {"content", "app"}},
        {"content", {"app"}},
    };
    const std::string fromTop = TopFolder(from);
    const std::string toTop = TopFolder(to);
    auto it = kForbidden.find(fromTop);
    if (it == kForbidden.end() || it->second.count(toTop) == 0) return {};
    return fromTop + "/ may not include " + toTop + "/ (layers: app -> content -> src -> engine)";
}

// Both indexes point into targets_, so that map must not change afterwards. A source compiled by
// two targets lists both, in name order.
Checker::Checker(std::map<std::string, Target> targets, fs::path root)
    : targets_(std::move(targets)), root_(root.lexically_normal()) {
    for (const auto& [name, target] : targets_) {
        for (const fs::path& source : target.sources) bySource_[source].push_back(&target);
        byDir_[target.dir].push_back(&target);
    }
}

// Tries the strongest evidence first: the file itself, then a source of the same name, then the
// folder. It never touches the disk, so the file need not exist.
std::vector<const Target*> Checker::OwnersOf(const fs::path& rawFile) const {
    const fs::path file = rawFile.lexically_normal();
    if (auto it = bySource_.find(file); it != bySource_.end()) return it->second;
    // A source file no target compiles (one of an optional program) belongs to none.
    if (!IsHeader(file)) return {};
    // The first extension that matches decides: with both Tile.cpp and Tile.c compiled, Tile.h
    // belongs to the targets of Tile.cpp.
    for (const char* ext : {".cpp", ".cc", ".cxx", ".c"}) {
        fs::path sibling = file;
        sibling.replace_extension(ext);
        if (auto it = bySource_.find(sibling); it != bySource_.end()) return it->second;
    }
    // Climbs one folder at a time: src/shell/menu/Nested.h tries src/shell/menu, then src/shell.
    // The root's own folder is still tried before the loop stops, and the parent test ends the
    // climb for a file outside the root.
    for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (auto it = byDir_.find(dir); it != byDir_.end()) {
            // When a library and a program share a folder, the header goes to the library;
            // programs own it only if no library is there.
            std::vector<const Target*> libraries;
            for (const Target* t : it->second)
                if (IsLibrary(*t)) libraries.push_back(t);
            return libraries.empty() ? it->second : libraries;
        }
        if (dir == root_ || dir == dir.parent_path()) break;
    }
    return {};
}

// The target itself and everything it links, directly or not. The reference points into closures_,
// whose entries stay in place as others are added. Since this const method writes to that cache,
// concurrent calls on one Checker need a lock around them.
const std::set<std::string>& Checker::Closure(const std::string& name) const {
    if (auto it = closures_.find(name); it != closures_.end()) return it->second;
    std::set<std::string> seen{name};
    std::vector<std::string> queue{name};
    while (!queue.empty()) {
        const std::string next = queue.back();
        queue.pop_back();
        auto it = targets_.find(next);
        if (it == targets_.end()) continue;
        // Names that are no target are dropped. The insert succeeds only the first time a name is
        // seen, so a cycle of links still ends.
        for (const std::string& dep : it->second.deps)
            if (targets_.count(dep) && seen.insert(dep).second) queue.push_back(dep);
    }
    return closures_[name] = std::move(seen);
}

bool Checker::Reaches(const std::string& from, const std::string& to) const { return Closure(from).count(to) != 0; }

std::vector<Violation> Checker::CheckFile(const fs::path& rawFile) const {
    const fs::path file = rawFile.lexically_normal();
    std::vector<Violation> violations;
    std::ifstream in(file);
    if (!in) return {{fs::path(Relative(file, root_)), 0, "cannot be read"}};
    const std::vector<const Target*> includers = OwnersOf(file);
    const fs::path fromRelative = Relative(file, root_);
    for (const Include& include : QuotedIncludes(in)) {
        // The root is tried before the including file's own folder, so if both hold a match, the
        // one under the root is judged.
        fs::path included = (root_ / include.path).lexically_normal();
        std::error_code error;
        if (!fs::is_regular_file(included, error)) {
            included = (file.parent_path() / include.path).lexically_normal();
            if (!fs::is_regular_file(included, error)) continue;  // a library's or a generated header
        }
        const fs::path toRelative = Relative(included, root_);
        // The layer rule comes first and ends the work on this include, because adding a link
        // would not make it legal.
        if (std::string why = LayerRuleBroken(fromRelative, toRelative); !why.empty()) {
            violations.push_back({fromRelative, include.line, "\"" + include.path + "\": " + why});
            continue;
        }
        const std::vector<const Target*> owners = OwnersOf(included);
        if (owners.empty()) continue;
        // Each target compiling the file is judged by itself and may add its own violation;
        // reaching any one owner of the header is enough. A file that no target owns skips this
        // loop and is held to the layer rule only.
        for (const Target* includer : includers) {
            const bool reached = std::any_of(owners.begin(), owners.end(),
                                             [&](const Target* owner) { return Reaches(includer->name, owner->name); });
            if (reached) continue;
            std::string names;
            for (const Target* owner : owners) names += (names.empty() ? "" : " or ") + owner->name;
            violations.push_back({fromRelative, include.line,
                                  "\"" + include.path + "\" belongs to " + names + ", which " + includer->name +
                                      " does not link (add it to its DEPS)"});
        }
    }
    return violations;
}

std::vector<Violation> Checker::CheckTree() const {
    std::vector<fs::path> files;
    // Folders missing from the tree are skipped. A new top-level code folder is checked only once
    // it is listed here.
    for (const char* top : {"engine", "src", "content", "app", "tools", "tests", "bench"}) {
        const fs::path dir = root_ / top;
        std::error_code error;
        if (!fs::is_directory(dir, error)) continue;
        // The error_code forms end the walk of this folder on an error instead of throwing.
        for (auto it = fs::recursive_directory_iterator(dir, error); it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (error) break;
            if (it->is_regular_file(error) && IsCode(it->path())) files.push_back(it->path());
        }
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Violation> violations;
    for (const fs::path& file : files) {
        std::vector<Violation> found = CheckFile(file);
        violations.insert(violations.end(), found.begin(), found.end());
    }
    return violations;
}

} // namespace layer_check
