/*
 * Keeps a material's property values in a map keyed by integer property id. Setters create the
 * entry on first use and overwrite only their own field, while getters go through Find and fall
 * back to a default, so reading never adds a property.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

// Without a shader the object is named "Default", which avoids reading the name through a null
// pointer.
Material::Material(Shader* shader) : Object(shader ? shader->name : std::string("Default")), shader_(shader) {}

Material::Material(const Material& other) : Object(other), shader_(other.shader_), properties_(other.properties_) {}

int Material::colorId() {
    // The name is looked up once, on the first call, and the id is reused afterwards.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}

int Material::mainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

const Material::Property* Material::Find(int id) const {
    auto it = properties_.find(id);
    return it == properties_.end() ? nullptr : &it->second;
}

bool Material::HasProperty(int id) const { return Find(id) != nullptr; }

Color Material::GetColor(int id) const {
    const Property* p = Find(id);
    // An unset "_Color" reads as opaque white so that multiplying by it changes nothing; other
    // unset colours read as transparent black.
    if (!p) return id == colorId() ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0};
    return {p->vector.x, p->vector.y, p->vector.z, p->vector.w};
}

void Material::SetColor(int id, Color c) {
    Property& p = properties_[id];
    p.type = Property::Colour;
    p.vector = {c.r, c.g, c.b, c.a};
}

Vector4 Material::GetVector(int id) const {
    const Property* p = Find(id);
    return p ? p->vector : Vector4{};
}

void Material::SetVector(int id, Vector4 v) {
    Property& p = properties_[id];
    // Vectors and colours share one slot, so a value set here can be read back through GetColor as
    // r, g, b, a.
    p.type = Property::Colour;
    p.vector = v;
}

float Material::GetFloat(int id) const {
    const Property* p = Find(id);
    return p ? p->number : 0.0f;
}

void Material::SetFloat(int id, float v) {
    Property& p = properties_[id];
    p.type = Property::Number;
    p.number = v;
}

// The cast drops the fraction towards zero: 2.9 reads as 2 and -2.9 as -2.
int Material::GetInt(int id) const { return static_cast<int>(GetFloat(id)); }

Texture* Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p ? p->texture.get() : nullptr;
}

void Material::SetTexture(int id, Texture* t) {
    Property& p = properties_[id];
    p.type = Property::TextureSlot;
    p.texture = t;
}

Vector2 Material::GetTextureOffset(int id) const {
    const Property* p = Find(id);
    return p ? p->offset : Vector2{};
}

void Material::SetTextureOffset(int id, Vector2 o) {
    // Setting an offset before any texture creates the entry with no texture and scale (1, 1), and
    // HasProperty is true from then on.
    Property& p = properties_[id];
    p.type = Property::TextureSlot;
    p.offset = o;
}

Vector2 Material::GetTextureScale(int id) const {
    const Property* p = Find(id);
    return p ? p->scale : Vector2{1, 1};
}

void Material::SetTextureScale(int id, Vector2 s) {
    Property& p = properties_[id];
    p.type = Property::TextureSlot;
    p.scale = s;
}

} // namespace engine
