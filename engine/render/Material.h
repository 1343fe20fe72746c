/*
 * Declares a shader reference together with a table of property values, which renderers read to
 * tint and texture what they draw. Overloads taking a name convert it to an id through
 * Shader::PropertyToID and forward to the overload taking that id, so both reach the same entry.
 * The "_Color" and "_MainTex" shortcuts are built on the same calls, and integers are stored as
 * floats.
 */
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

// Properties belong to the material and not to its shader: setting one does not check whether the
// shader uses it.
class Material : public Object {
public:
    // Accepts null; shader() then returns null and kind() falls back to the sprite kind.
    explicit Material(Shader* shader);
    // A copy with the same shader and property values (a renderer's instance material).
    Material(const Material& other);

    Shader* shader() const { return shader_.get(); }
    // Swaps the shader only. Stored property values and the object's name stay as they were.
    void SetShader(Shader* shader) { shader_ = shader; }
    ShaderKind kind() const { return shader_ ? shader_->kind() : ShaderKind::Sprite; }

    // "_Color", white by default.
    Color color() const { return GetColor(colorId()); }
    void SetColor(Color c) { SetColor(colorId(), c); }
    // "_MainTex".
    Texture* mainTexture() const { return GetTexture(mainTexId()); }
    void SetMainTexture(Texture* t) { SetTexture(mainTexId(), t); }

    // The name is converted on every call, so code that runs often can keep the id and use the id
    // overload.
    bool HasProperty(std::string_view property) const { return HasProperty(Shader::PropertyToID(property)); }
    bool HasProperty(int id) const;

    Color GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view property, Color c) { SetColor(Shader::PropertyToID(property), c); }
    void SetColor(int id, Color c);

    Vector4 GetVector(std::string_view property) const { return GetVector(Shader::PropertyToID(property)); }
    Vector4 GetVector(int id) const;
    void SetVector(std::string_view property, Vector4 v) { SetVector(Shader::PropertyToID(property), v); }
    void SetVector(int id, Vector4 v);

    float GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view property, float v) { SetFloat(Shader::PropertyToID(property), v); }
    void SetFloat(int id, float v);
    int GetInt(std::string_view property) const { return GetInt(Shader::PropertyToID(property)); }
    int GetInt(int id) const;
    void SetInt(std::string_view property, int v) { SetInt(Shader::PropertyToID(property), v); }
    // Whole numbers survive the trip through float exactly up to 16,777,216; 16,777,217 would read
    // back as 16,777,216.
    void SetInt(int id, int v) { SetFloat(id, static_cast<float>(v)); }

    Texture* GetTexture(std::string_view property) const { return GetTexture(Shader::PropertyToID(property)); }
    Texture* GetTexture(int id) const;
    void SetTexture(std::string_view property, Texture* t) { SetTexture(Shader::PropertyToID(property), t); }
    void SetTexture(int id, Texture* t);
    Vector2 GetTextureOffset(std::string_view property) const { return GetTextureOffset(Shader::PropertyToID(property)); }
    Vector2 GetTextureOffset(int id) const;
    void SetTextureOffset(std::string_view property, Vector2 o) { SetTextureOffset(Shader::PropertyToID(property), o); }
    void SetTextureOffset(int id, Vector2 o);
    Vector2 GetTextureScale(std::string_view property) const { return GetTextureScale(Shader::PropertyToID(property)); }
    Vector2 GetTextureScale(int id) const;
    void SetTextureScale(std::string_view property, Vector2 s) { SetTextureScale(Shader::PropertyToID(property), s); }
    void SetTextureScale(int id, Vector2 s);

    // "_MainTex" offset and scale.
    Vector2 mainTextureOffset() const { return GetTextureOffset(mainTexId()); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset(mainTexId(), o); }

    static int colorId();
    static int mainTexId();

private:
    // One entry has room for every kind of value at once, so writing a colour to an id leaves its
    // number, texture, offset and scale in place.
    struct Property {
        // Records which kind was written last. The getters do not check it: reading a float from
        // an id that holds only a colour gives 0.
        enum Type { Colour, Number, TextureSlot } type = Number;
        Vector4 vector;            // colour or vector
        float number = 0;
        Ref<Texture> texture;
        Vector2 offset{0, 0};
        // Starts at 1 so that a texture set without a scale maps its coordinates unchanged.
        Vector2 scale{1, 1};
    };
    // Returns null for an id that was never set. The pointer stays usable when other properties
    // are added, because unordered_map does not move its elements.
    const Property* Find(int id) const;

    Ref<Shader> shader_;
    std::unordered_map<int, Property> properties_;
};

} // namespace engine
