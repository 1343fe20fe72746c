/*
 * Holds the fixed set of built-in shaders, the numbering of property names and the global shader
 * values. Built-ins and property numbers last for the whole process, while the globals belong to
 * the current runtime. Setters create an entry on demand, and getters return a zero or null value
 * for an unknown name without adding one.
 */
#include "engine/render/Shader.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/ModuleState.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// One name has three independent slots: setting its number leaves its vector and texture alone.
struct GlobalValue {
    Vector4 vector;
    float number = 0;
    Ref<Texture> texture;
};

// The current runtime's global shader values.
struct GlobalValues {
    std::map<std::string, GlobalValue, std::less<>> values;
};
std::map<std::string, GlobalValue, std::less<>>& Globals() { return ModuleState<GlobalValues>::Get().values; }

std::vector<std::unique_ptr<Shader>>& BuiltIns() {
    static std::vector<std::unique_ptr<Shader>> shaders = [] {
        std::vector<std::unique_ptr<Shader>> list;
        // Must stay first, because DefaultSprite returns the front of this list.
        list.push_back(std::make_unique<Shader>("Sprites/Default", ShaderKind::Sprite));
        list.push_back(std::make_unique<Shader>("UI/Default", ShaderKind::UI));
        list.push_back(std::make_unique<Shader>("Custom/Gradient", ShaderKind::Gradient));
        list.push_back(std::make_unique<Shader>("Glim Brush", ShaderKind::PaintTexture));
        list.push_back(std::make_unique<Shader>("Custom/StencilGeometry", ShaderKind::StencilGeometry));
        return list;
    }();
    return shaders;
}

} // namespace

Shader::Shader(std::string shaderName, ShaderKind kind) : Object(std::move(shaderName)), kind_(kind) {}

// The name must match exactly, including case; an unknown one gives null.
Shader* Shader::Find(std::string_view shaderName) {
    for (auto& s : BuiltIns())
        if (s->name == shaderName) return s.get();
    return nullptr;
}

Shader* Shader::DefaultSprite() { return BuiltIns().front().get(); }

int Shader::PropertyToID(std::string_view propertyName) {
    static std::mutex mutex;
    static std::unordered_map<std::string, int> ids;
    std::lock_guard lock(mutex);
    // Numbers start at 1 and follow first use: the third new name gets 3, and asking again returns
    // 3. The lock makes this usable from several threads.
    auto [it, added] = ids.try_emplace(std::string(propertyName), static_cast<int>(ids.size()) + 1);
    return it->second;
}

void Shader::SetGlobalVector(std::string_view n, Vector4 v) { Globals()[std::string(n)].vector = v; }
void Shader::SetGlobalFloat(std::string_view n, float v) { Globals()[std::string(n)].number = v; }
void Shader::SetGlobalTexture(std::string_view n, Texture* t) { Globals()[std::string(n)].texture = t; }
// Colours share the vector slot, so GetGlobalVector reads one back as r, g, b, a, and a later
// SetGlobalVector replaces it.
void Shader::SetGlobalColor(std::string_view n, Color c) { Globals()[std::string(n)].vector = {c.r, c.g, c.b, c.a}; }

Vector4 Shader::GetGlobalVector(std::string_view n) {
    auto it = Globals().find(n);
    return it == Globals().end() ? Vector4{} : it->second.vector;
}
float Shader::GetGlobalFloat(std::string_view n) {
    auto it = Globals().find(n);
    return it == Globals().end() ? 0.0f : it->second.number;
}
Texture* Shader::GetGlobalTexture(std::string_view n) {
    auto it = Globals().find(n);
    return it == Globals().end() ? nullptr : it->second.texture.get();
}
Color Shader::GetGlobalColor(std::string_view n) {
    const Vector4 v = GetGlobalVector(n);
    return {v.x, v.y, v.z, v.w};
}
// True once any setter has used the name, even if it stored a null texture.
bool Shader::HasGlobal(std::string_view n) { return Globals().find(n) != Globals().end(); }
void Shader::ClearGlobals() { Globals().clear(); }

} // namespace engine
