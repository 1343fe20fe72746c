#pragma once
// Draws the mesh of the object's MeshFilter with the material's main texture (or, for the paint
// shader, its "_PaintTex"), tinted by "_Color" and vertex colours.

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    const Mesh* DrawnMesh() const;
};

} // namespace engine
