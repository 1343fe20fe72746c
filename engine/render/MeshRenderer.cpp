/*
 * Draws the mesh held by the MeshFilter on the same object. Each vertex goes from local space to
 * world through the transform and then to screen through the context's projection, picks up its
 * texture coordinate and colour, and the result joins the draw list as one batch of triangles.
 */
#include "engine/render/MeshRenderer.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Texture.h"

namespace engine {

// Looks the filter up on each call, so a swapped mesh is seen at once. Null means no filter or no
// mesh, and callers must check for it.
const Mesh* MeshRenderer::DrawnMesh() const {
    const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = DrawnMesh();
    const Transform* t = transform();
    // With nothing to enclose, the bounds shrink to a point at the object's position.
    if (!mesh || mesh->vertices.empty()) return {t->position(), {}};
    Bounds b{t->TransformPoint(mesh->vertices.front()), {}};
    // Transforming every vertex, not just the corners of the local box, keeps the box tight when
    // the object is rotated.
    for (const Vector3& v : mesh->vertices) b.Encapsulate(t->TransformPoint(v));
    return b;
}

void MeshRenderer::Render(RenderContext& context) {
    const Mesh* mesh = DrawnMesh();
    if (!mesh || mesh->vertices.empty() || !mesh->IsValid()) return;
    const Material* material = effectiveMaterial();
    const Texture* texture = material->kind() == ShaderKind::PaintTexture ? material->GetTexture("_PaintTex")
                                                                           : material->mainTexture();
    const Color tint = material->color();
    const Vector2 offset = material->mainTextureOffset();
    const Vector2 scale = material->GetTextureScale(Material::mainTexId());
    const Transform* t = transform();

    std::vector<DrawVertex> vertices(mesh->vertices.size());
    // Optional arrays are used only when they hold exactly one entry per vertex; otherwise uv
    // falls back to zero and colour to the tint alone.
    const bool hasUv = mesh->uv.size() == mesh->vertices.size();
    const bool hasColours = mesh->colors32.size() == mesh->vertices.size();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        DrawVertex& v = vertices[i];
        v.position = context.projection.ToScreen(t->TransformPoint(mesh->vertices[i]));
        const Vector2 uv = hasUv ? mesh->uv[i] : Vector2{};
        // Scale applies before offset: u = 0.5 with scale 2 and offset 0.25 gives 1.25.
        v.uv = {uv.x * scale.x + offset.x, uv.y * scale.y + offset.y};
        Color c = tint;
        if (hasColours) c = render_detail::Multiply(c, mesh->colors32[i].ToColor());
        v.color = render_detail::ToColor32(c);
    }
    // The conversion to unsigned relies on the IsValid check above, which has ruled out negative
    // indices.
    std::vector<std::uint32_t> indices(mesh->triangles.begin(), mesh->triangles.end());
    context.list.AddTriangles(texture, vertices, indices);
}

} // namespace engine
