#pragma once
// The app's built-in pictures and sounds, read from the data folder by path without
// extension ("tiles/cars" is <data>/tiles/cars.png). Each file is loaded once.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace playroom::content {

class Art {
public:
    static void SetDataFolder(std::filesystem::path folder);
    static const std::filesystem::path& dataFolder();

    // Null (logged) when the file is missing or damaged.
    static engine::Texture2D* Texture(const std::string& path);
    static engine::Sprite* Sprite(const std::string& path, float pixelsPerUnit = 100.0f);
    static engine::AudioClip* Clip(const std::string& path);

    // Starts reading and decoding these pictures on a worker, so that a scene built later finds them
    // ready; Texture() then waits for its picture if it is still on the way. Failures are logged only
    // if the picture is then asked for.
    static void Prefetch(const std::vector<std::string>& paths);

    // Forgets loaded files (a new runtime in tests).
    static void Clear();
};

// A picture file's bytes as a sprite; null when they are not an image.
engine::Sprite* DecodeSprite(std::span<const std::uint8_t> bytes, const std::string& name, float pixelsPerUnit = 100.0f);

} // namespace playroom::content
