#pragma once
// The engine's own shaders, found by name, and the table of global shader values. A shader here
// only names how a renderer draws (its `kind`) and which properties it reads.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Texture;

enum class ShaderKind {
    Sprite,          // "Sprites/Default": texture × vertex colour × "_Color"
    UI,              // "UI/Default": same, for canvases
    Gradient,        // "Custom/Gradient": texture × vertical blend "_Color" (bottom) → "_Color2" (top)
    PaintTexture,    // "Glim Brush": shows "_PaintTex" on the mesh
    StencilGeometry, // "Custom/StencilGeometry": drawn like a sprite; "_StencilMask" is kept
};

class Shader : public Object {
public:
    // Null when no built-in shader has that name.
    static Shader* Find(std::string_view name);
    static Shader* DefaultSprite();

    // Stable id of a property name, the same for every shader and material.
    static int PropertyToID(std::string_view name);

    ShaderKind kind() const { return kind_; }

    // Global values every shader can read; tests and content read them back.
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalTexture(std::string_view name, Texture* value);
    static void SetGlobalColor(std::string_view name, Color value);
    static Vector4 GetGlobalVector(std::string_view name);
    static float GetGlobalFloat(std::string_view name);
    static Texture* GetGlobalTexture(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static bool HasGlobal(std::string_view name);
    static void ClearGlobals();

    Shader(std::string name, ShaderKind kind);

private:
    ShaderKind kind_;
};

} // namespace engine
