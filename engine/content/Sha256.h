#pragma once
// SHA-256 as lower-case hex, for checking downloaded bundles against the catalog.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

std::string Sha256Hex(std::span<const std::uint8_t> bytes);
// Throws IoError when the file cannot be read.
std::string Sha256HexOfFile(const std::filesystem::path& path);

} // namespace engine
