/*
 * Turns preference store files into JSON text and back. Run picks the direction from the
 * arguments; Show reads, checks, decodes and prints, while Write parses, converts, encodes and
 * then saves. Each stage has its own catch, so the message tells which one failed, and the first
 * failure ends the command with an exit code. Write touches the store path only after all earlier
 * stages have succeeded.
 */
#include "tools/playroom-prefs/PrefsCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/core/Files.h"
#include "src/foundation/BinMsg.h"
#include "tools/playroom-prefs/PrefsJson.h"

namespace prefs_tool {

namespace {

constexpr int kOk = 0, kUsage = 1, kBadInput = 2, kCannotEncode = 3;

void Usage(std::ostream& err) {
    err << "usage: playroom-prefs show <store file>\n"
           "       playroom-prefs write <json file> <store file>\n"
           "Store files are the data folder's prefs-<id>.txt. JSON kinds beyond plain JSON are written as\n"
           "{\"$type\": ...} objects (see tools/playroom-prefs/PrefsJson.h).\n";
}

int Show(const std::string& path, std::ostream& out, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::File::ReadAllBytes(path);
    } catch (const engine::IoError& e) {
        err << "playroom-prefs: " << e.what() << "\n";
        return kBadInput;
    }
    // A store file is a 6-byte header with four zero reserved bytes, then a table.
    if (bytes.size() < 7 || bytes[2] != 0 || bytes[3] != 0 || bytes[4] != 0 || bytes[5] != 0) {
        err << "playroom-prefs: " << path << " is not a preference store file (no store header)\n";
        return kBadInput;
    }
    Value root;
    try {
        root = BinMsg::Decode(bytes);
    } catch (const DecodeError& e) {
        err << "playroom-prefs: " << path << " is damaged: " << e.what() << "\n";
        return kBadInput;
    }
    // Decoding can succeed with some other kind at the root, so the kind is checked before
    // anything is printed.
    if (!root.is<TablePtr>()) {
        err << "playroom-prefs: " << path << " is not a preference store file (its root is a "
            << Value::KindName(root.kind()) << ", not a table)\n";
        return kBadInput;
    }
    try {
        // The whole text is built before the first character goes out, so a value that cannot be
        // mapped leaves `out` empty.
        out << ToJson(root).dump(2) << "\n";
    } catch (const std::exception& e) {
        err << "playroom-prefs: cannot show " << path << ": " << e.what() << "\n";
        return kBadInput;
    }
    return kOk;
}

int Write(const std::string& jsonPath, const std::string& storePath, std::ostream& err) {
    Json json;
    try {
        std::ifstream in(jsonPath, std::ios::binary);
        if (!in) {
            err << "playroom-prefs: cannot open " << jsonPath << "\n";
            return kBadInput;
        }
        json = Json::parse(in);
    } catch (const Json::exception& e) {
        err << "playroom-prefs: " << jsonPath << " is not valid JSON: " << e.what() << "\n";
        return kBadInput;
    }
    Value root;
    try {
        root = FromJson(json);
    } catch (const std::exception& e) {
        err << "playroom-prefs: " << jsonPath << ": " << e.what() << "\n";
        return kBadInput;
    }
    // FromJson accepts any JSON value: [1, 2] becomes a list and is turned away here, while a
    // "$type": "table" object becomes a table and passes.
    if (!root.is<TablePtr>()) {
        err << "playroom-prefs: a store holds a JSON object at its root\n";
        return kBadInput;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = BinMsg::Encode(root);
    } catch (const EncodeError& e) {
        err << "playroom-prefs: " << e.what() << "\n";
        return kCannotEncode;
    }
    try {
        // The view carries an explicit length because encoded bytes may include zeros. It only
        // borrows from `bytes`, which therefore has to outlive the call.
        engine::File::WriteAtomic(storePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const engine::IoError& e) {
        err << "playroom-prefs: " << e.what() << "\n";
        return kBadInput;
    }
    return kOk;
}

} // namespace

// The arguments come without the program's name, so "show" makes two and "write" three. Any other
// count or word prints the usage text to `err`.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "show") return Show(args[1], out, err);
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2], err);
    Usage(err);
    return kUsage;
}

} // namespace prefs_tool
