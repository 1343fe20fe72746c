#pragma once
// Writes the demo content: the app's built-in pictures and sounds, and the content server's
// bundles with their catalog. The output is the same, byte for byte, on every run.
//
//   <builtin>/menu/, tiles/, ui/, sounds/, previews/coloring_preview.png
//   <server>/catalog.json, <server>/bundles/<label>_<first 8 hex of sha256>.bundle,
//   <server>/levels/{colors,sizes,names}.xml (the shapes game's level server)

#include <filesystem>

namespace content_gen {

// Throws std::runtime_error when a file cannot be written.
void GenerateContent(const std::filesystem::path& builtinDir, const std::filesystem::path& serverDir);

} // namespace content_gen
