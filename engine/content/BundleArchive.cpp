/*
 * Stores named byte blocks in one bundle and reads them back. The layout is an 8-byte magic and a
 * 4-byte entry count, then for each entry a 2-byte name length, the name, an 8-byte data length
 * and the data. Numbers are little-endian. Encode and Decode must change together, and Decode
 * throws BundleFormatError on input that does not fit the layout exactly.
 */
#include "engine/content/BundleArchive.h"

#include <cstring>

namespace engine {

namespace {
constexpr char kMagic[8] = {'P', 'R', 'B', 'U', 'N', 'D', 'L', '1'};

// Writes the low bytes of v, lowest first: 0x0102 in 2 bytes becomes 02 01. Higher bytes are
// dropped, so the caller must pick a width that fits.
void PutLE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A cursor over the input that checks the remaining length before it moves, so pos_ stays within
// the bytes and remaining() cannot wrap.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : bytes_(b) {}
    std::uint64_t LE(int n) {
        Need(static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += static_cast<std::size_t>(n);
        return v;
    }
    std::span<const std::uint8_t> Take(std::uint64_t n) {
        // Compared at 64 bits before the cast, so a huge declared length is refused and not cut
        // down to a small one.
        if (n > remaining()) throw BundleFormatError("bundle entry runs past the end of the file");
        auto s = bytes_.subspan(pos_, static_cast<std::size_t>(n));
        pos_ += static_cast<std::size_t>(n);
        return s;
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }

private:
    void Need(std::size_t n) const {
        if (n > remaining()) throw BundleFormatError("bundle ends early");
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Refuses empty names and ASCII control characters. Bytes from 0x80 up pass, so UTF-8 names are
// accepted.
bool ValidName(std::span<const std::uint8_t> name) {
    if (name.empty()) return false;
    for (std::uint8_t c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
} // namespace

// An entry already stored under this name is replaced.
void BundleArchive::Add(std::string name, std::vector<std::uint8_t> bytes) { entries_[std::move(name)] = std::move(bytes); }

// The result points into the archive and must not outlive it.
const std::vector<std::uint8_t>* BundleArchive::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> BundleArchive::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : entries_) out.push_back(name);
    return out;
}

std::vector<std::uint8_t> BundleArchive::Encode() const {
    std::vector<std::uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutLE(out, entries_.size(), 4);
    for (const auto& [name, bytes] : entries_) {
        if (name.empty() || name.size() > 0xffff) throw BundleFormatError("bundle entry name must be 1..65535 bytes");
        PutLE(out, name.size(), 2);
        out.insert(out.end(), name.begin(), name.end());
        PutLE(out, bytes.size(), 8);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

BundleArchive BundleArchive::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        throw BundleFormatError("not a content bundle");
    Reader r(bytes.subspan(sizeof kMagic));
    std::uint64_t count = r.LE(4);
    // Each entry takes at least 11 bytes, so a huge count cannot make us loop or reserve.
    if (count > r.remaining() / 11) throw BundleFormatError("bundle entry count exceeds its size");
    BundleArchive archive;
    for (std::uint64_t i = 0; i < count; ++i) {
        auto nameBytes = r.Take(r.LE(2));
        if (!ValidName(nameBytes)) throw BundleFormatError("bundle entry has an invalid name");
        std::string name(nameBytes.begin(), nameBytes.end());
        auto data = r.Take(r.LE(8));
        // Has to come before Add, which would silently overwrite the first entry.
        if (archive.Contains(name)) throw BundleFormatError("bundle entry \"" + name + "\" appears twice");
        archive.Add(std::move(name), std::vector<std::uint8_t>(data.begin(), data.end()));
    }
    if (r.remaining() != 0) throw BundleFormatError("bundle has trailing bytes");
    return archive;
}

} // namespace engine
