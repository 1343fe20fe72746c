#pragma once
// The file format of a content bundle: named entries of bytes. Bundles are data only.
//
//   "PRBUNDL1"                      8 bytes
//   entry count                     u32 little endian
//   per entry: name length          u16, then the UTF-8 name (no control characters)
//              data length          u64, then the bytes
//
// The reader checks every length against the bytes that remain, so a damaged file gives a
// clear error and never a read or an allocation beyond the input.

#include <cstdint>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class BundleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BundleArchive {
public:
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    bool Contains(const std::string& name) const { return entries_.count(name) != 0; }
    // Null when absent.
    const std::vector<std::uint8_t>* Find(const std::string& name) const;
    std::vector<std::string> names() const;

    std::vector<std::uint8_t> Encode() const;
    static BundleArchive Decode(std::span<const std::uint8_t> bytes); // throws BundleFormatError

private:
    std::map<std::string, std::vector<std::uint8_t>> entries_;
};

} // namespace engine
