#include "content/kit/Art.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/Ref.h"

namespace playroom::content {

namespace {
struct Cache {
    std::filesystem::path folder;
    std::map<std::string, engine::Ref<engine::Texture2D>> textures;
    std::map<std::string, engine::Ref<engine::Sprite>> sprites;
    std::map<std::string, engine::Ref<engine::AudioClip>> clips;
};
Cache& State() {
    static Cache cache;
    return cache;
}
} // namespace

void Art::SetDataFolder(std::filesystem::path folder) { State().folder = std::move(folder); }
const std::filesystem::path& Art::dataFolder() { return State().folder; }

void Art::Clear() {
    State().textures.clear();
    State().sprites.clear();
    State().clips.clear();
}

engine::Texture2D* Art::Texture(const std::string& path) {
    auto& slot = State().textures[path];
    if (slot) return slot.get();
    std::filesystem::path file = State().folder / (path + ".png");
    try {
        auto bytes = engine::File::ReadAllBytes(file);
        auto* texture = engine::Object::New<engine::Texture2D>(2, 2);
        if (!texture->LoadImage(bytes)) {
            engine::Debug::LogWarning("art: " + file.string() + " is not a picture");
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
    if (clip) slot = clip;
    return clip;
}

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
