/*
 * Turns the text of a content catalog into bundle records and answers lookups by label or asset
 * key. Parse checks one entry at a time and throws at the first that breaks a rule, so a caller
 * gets a fully checked catalog or none. Lookups scan the list in catalog order and return pointers
 * into it, which last only as long as that list does.
 */
#include "engine/content/RemoteCatalog.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace engine {

bool RemoteCatalog::IsSafeName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    // Single dots are allowed, so "a..b" gets through the loop and is refused here, while
    // "cars_1a2b.bundle" passes.
    return name.find("..") == std::string_view::npos;
}

namespace {
// Upper-case digits fail: Sha256Hex writes lower case, so digests can be compared as plain
// strings.
bool IsHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
} // namespace

RemoteCatalog RemoteCatalog::Parse(std::string_view text) {
    // With exceptions off, bad text yields a discarded value, which the next test turns into this
    // function's own error.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array())
        throw std::runtime_error("content catalog is not valid JSON with a \"bundles\" list");
    RemoteCatalog catalog;
    for (const auto& b : doc["bundles"]) {
        if (!b.is_object()) throw std::runtime_error("content catalog entry is not an object");
        BundleInfo info;
        // A missing field or a wrong type throws a JSON exception, rethrown below as the
        // std::runtime_error that callers expect.
        try {
            info.name = b.at("name").get<std::string>();
            info.label = b.at("label").get<std::string>();
            info.file = b.at("file").get<std::string>();
            info.size = b.at("size").get<std::int64_t>();
            info.sha256 = b.at("sha256").get<std::string>();
            if (b.contains("keys"))
                for (const auto& k : b.at("keys")) info.keys.push_back(k.get<std::string>());
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error(std::string("content catalog entry is malformed: ") + e.what());
        }
        if (!IsSafeName(info.label) || !IsSafeName(info.name) || !IsSafeName(info.file))
            throw std::runtime_error("content catalog names an unsafe bundle \"" + info.name + "\"");
        // A search from position 0 can match only at the start, so this is a prefix test. For
        // label "cars", the names "cars" and "cars_1a2b" pass and "carsx" does not.
        if (info.name != info.label && info.name.rfind(info.label + "_", 0) != 0)
            throw std::runtime_error("bundle \"" + info.name + "\" is not named after its label");
        if (info.size < 0) throw std::runtime_error("bundle \"" + info.name + "\" has a negative size");
        if (info.size > kMaxBundleBytes)
            throw std::runtime_error("bundle \"" + info.name + "\" is larger than a bundle can be (" +
                                     std::to_string(info.size) + " bytes)");
        if (!IsHex64(info.sha256)) throw std::runtime_error("bundle \"" + info.name + "\" has no valid sha256");
        for (const auto& other : catalog.bundles_)
            if (other.name == info.name) throw std::runtime_error("bundle \"" + info.name + "\" is listed twice");
        catalog.bundles_.push_back(std::move(info));
    }
    return catalog;
}

std::vector<const BundleInfo*> RemoteCatalog::BundlesOfLabel(std::string_view label) const {
    std::vector<const BundleInfo*> out;
    for (const auto& b : bundles_)
        if (b.label == label) out.push_back(&b);
    return out;
}

// When two bundles list the same key, the one earlier in the catalog is returned.
const BundleInfo* RemoteCatalog::BundleOfKey(std::string_view key) const {
    for (const auto& b : bundles_)
        for (const auto& k : b.keys)
            if (k == key) return &b;
    return nullptr;
}

bool RemoteCatalog::HasLabel(std::string_view label) const {
    for (const auto& b : bundles_)
        if (b.label == label) return true;
    return false;
}

} // namespace engine
