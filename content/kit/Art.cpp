/*
 * Loads pictures and sounds from the data folder and keeps them in one process-wide cache, keyed
 * by path. Sprite() builds on Texture(), and Texture() first takes a picture that Prefetch() has
 * already decoded, then falls back to reading the file itself. The worker thread sees only its own
 * copies of file paths and its promises, so the cache maps need no lock as long as the Art
 * functions are called from one thread. Whatever replaces the folder or the cache joins the worker
 * first.
 */
#include "content/kit/Art.h"

#include <future>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Ref.h"
#include "engine/render/ImageCodec.h"

namespace playroom::content {

namespace {
using Decoded = std::optional<engine::PixelBuffer>;  // empty when the file could not be read or decoded

// Prefetched results wait here as futures until Texture() collects them; the three other maps hold
// finished objects. An entry may exist with an empty Ref, left by a load that failed.
struct Cache {
    std::filesystem::path folder;
    std::map<std::string, engine::Ref<engine::Texture2D>> textures;
    std::map<std::string, engine::Ref<engine::Sprite>> sprites;
    std::map<std::string, engine::Ref<engine::AudioClip>> clips;
    std::map<std::string, std::future<Decoded>> prefetched;
    std::thread prefetcher;

    // Waits for the worker to finish its whole list, then drops the results nobody collected. The
    // join is also needed at exit, since destroying a std::thread that is still joinable ends the
    // program.
    void StopPrefetching() {
        if (prefetcher.joinable()) prefetcher.join();
        prefetched.clear();
    }
    ~Cache() { StopPrefetching(); }
};
Cache& State() {
    static Cache cache;
    return cache;
}

// The pixels of a picture file, without logging: a failure is reported by the ordinary load that follows.
Decoded DecodeFile(const std::filesystem::path& file) {
    try {
        const std::vector<std::uint8_t> bytes = engine::File::ReadAllBytes(file);
        engine::PixelBuffer pixels;
        if (!engine::DecodeImage(bytes, pixels)) return std::nullopt;
        return pixels;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
} // namespace

void Art::SetDataFolder(std::filesystem::path folder) {
    // Results still on the way were read from the old folder, so they are dropped before it
    // changes. Finished textures, sprites and clips stay cached under their paths until Clear().
    State().StopPrefetching();
    State().folder = std::move(folder);
}
const std::filesystem::path& Art::dataFolder() { return State().folder; }

void Art::Clear() {
    State().StopPrefetching();
    State().textures.clear();
    State().sprites.clear();
    State().clips.clear();
}

void Art::Prefetch(const std::vector<std::string>& paths) {
    Cache& cache = State();
    cache.StopPrefetching();
    std::vector<std::pair<std::filesystem::path, std::promise<Decoded>>> work;
    for (const std::string& path : paths) {
        // StopPrefetching() has just emptied the prefetched map, so the second test catches
        // repeats within this list: a path given twice is decoded once.
        if (cache.textures.count(path) || cache.prefetched.count(path)) continue;
        std::promise<Decoded> promise;
        cache.prefetched.emplace(path, promise.get_future());
        work.emplace_back(cache.folder / (path + ".png"), std::move(promise));
    }
    if (work.empty()) return;
    // Reading and decoding touch no engine object, so they can run beside the frames.
    cache.prefetcher = std::thread([work = std::move(work)]() mutable {
        for (auto& [file, promise] : work) promise.set_value(DecodeFile(file));
    });
}

engine::Texture2D* Art::Texture(const std::string& path) {
    auto& slot = State().textures[path];
    if (slot) return slot.get();
    // get() blocks until the worker reaches this picture. It works in list order, so asking for
    // the third picture first waits for the two before it. A future can be read once, hence the
    // erase; an empty result falls through to the ordinary load, which logs the reason.
    if (auto pending = State().prefetched.find(path); pending != State().prefetched.end()) {
        Decoded pixels = pending->second.get();
        State().prefetched.erase(pending);
        if (pixels) {  // the same texture a load of the file's bytes gives
            auto* texture = engine::Object::New<engine::Texture2D>(2, 2);
            texture->mutablePixels() = std::move(*pixels);
            texture->Apply();
            texture->name = path;
            slot = texture;
            return texture;
        }
    }
    std::filesystem::path file = State().folder / (path + ".png");
    try {
        auto bytes = engine::File::ReadAllBytes(file);
        auto* texture = engine::Object::New<engine::Texture2D>(2, 2);
        if (!texture->LoadImage(bytes)) {
            engine::Debug::LogWarning("art: " + file.string() + " is not a picture");
            // The slot is still empty here, so the texture that failed is destroyed at once and
            // the next call for this path tries the file again.
            engine::Object::DestroyImmediate(texture);
            return nullptr;
        }
        texture->name = path;
        slot = texture;
        return texture;
    } catch (const engine::IoError& e) {
        engine::Debug::LogWarning(std::string("art: ") + e.what());
        return nullptr;
    }
}

engine::Sprite* Art::Sprite(const std::string& path, float pixelsPerUnit) {
    std::string key = path + "@" + std::to_string(pixelsPerUnit);
    auto& slot = State().sprites[key];
    if (slot) return slot.get();
    engine::Texture2D* texture = Texture(path);
    if (!texture) return nullptr;
    engine::Sprite* sprite = engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f},
        pixelsPerUnit);
    sprite->name = path;
    slot = sprite;
    return sprite;
}

engine::AudioClip* Art::Clip(const std::string& path) {
    auto& slot = State().clips[path];
    if (slot) return slot.get();
    engine::AudioClip* clip = engine::AudioClip::Load(State().folder / (path + ".wav"));
    // A failed load is not kept, so a later call tries again.
    if (clip) slot = clip;
    return clip;
}

// Works outside the cache: two calls with the same bytes make two textures and two sprites.
engine::Sprite* DecodeSprite(std::span<const std::uint8_t> bytes, const std::string& name, float pixelsPerUnit) {
    auto* texture = engine::Object::New<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        engine::Object::DestroyImmediate(texture);
        return nullptr;
    }
    texture->name = name;
    engine::Sprite* sprite = engine::Sprite::Create(
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}, {0.5f, 0.5f},
        pixelsPerUnit);
    sprite->name = name;
    return sprite;
}

} // namespace playroom::content
