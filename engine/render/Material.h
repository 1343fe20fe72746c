#pragma once
// Material: a shader plus named properties (colours, numbers, textures with offset and scale).
// Int and float writes address one numeric property, as shaders see numbers only.

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/Shader.h"

namespace engine {

class Material : public Object {
public:
    explicit Material(Shader* shader);
    // A copy with the same shader and property values (a renderer's instance material).
    Material(const Material& other);

    Shader* shader() const { return shader_.get(); }
    void SetShader(Shader* shader) { shader_ = shader; }
    ShaderKind kind() const { return shader_ ? shader_->kind() : ShaderKind::Sprite; }

    // "_Color", white by default.
    Color color() const { return GetColor(colorId()); }
    void SetColor(Color c) { SetColor(colorId(), c); }
    // "_MainTex".
    Texture* mainTexture() const { return GetTexture(mainTexId()); }
    void SetMainTexture(Texture* t) { SetTexture(mainTexId(), t); }

    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view name, Color c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, Color c);

    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetVector(std::string_view name, Vector4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, Vector4 v);

    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
    int GetInt(int id) const;
    void SetInt(std::string_view name, int v) { SetInt(Shader::PropertyToID(name), v); }
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }

    Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    Texture* GetTexture(int id) const;
    void SetTexture(std::string_view name, Texture* t) { SetTexture(Shader::PropertyToID(name), t); }
    void SetTexture(int id, Texture* t);
    Vector2 GetTextureOffset(std::string_view name) const { return GetTextureOffset(Shader::PropertyToID(name)); }
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(std::string_view name, Vector2 o) { SetTextureOffset(Shader::PropertyToID(name), o); }
    void SetTextureOffset(int id, Vector2 o);
    Vector2 GetTextureScale(std::string_view name) const { return GetTextureScale(Shader::PropertyToID(name)); }
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(std::string_view name, Vector2 s) { SetTextureScale(Shader::PropertyToID(name), s); }
    void SetTextureScale(int id, Vector2 s);

    // "_MainTex" offset and scale.
    Vector2 mainTextureOffset() const { return GetTextureOffset(mainTexId()); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(mainTexId(), o); }

    static int colorId();
    static int mainTexId();

private:
    struct Property {
        enum Type { Colour, Number, TextureSlot } type = Number;
        Vector4 vector;            // colour or vector
        float number = 0;
        Ref<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const Property* Find(int id) const;

    Ref<Shader> shader_;
    std::unordered_map<int, Property> properties_;
};

} // namespace engine
