#pragma once
// Base of everything a camera draws: enabled switch, sorting layer and order, materials and
// world bounds. Enabled renderers on active objects are listed for the render system.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class CameraProjection;

struct RenderContext {
    DrawList& list;
    const CameraProjection& projection;
};

class Renderer : public Behaviour {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override;

    int sortingOrder = 0;
    int sortingLayerID = 0;
    void SetSortingLayerName(std::string_view name);
    std::string sortingLayerName() const;

    // The material drawn with. `material()` makes a private copy on first access and uses it from
    // then on; `sharedMaterial()` is the one given by content (or the copy once made).
    Material* sharedMaterial() const { return sharedMaterial_.get(); }
    void SetSharedMaterial(Material* material);
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;
    // Adds this renderer's triangles, projected by the camera, to the draw list.
    virtual void Render(RenderContext& context) = 0;
    // Position used for the camera-distance sort.
    virtual Vector3 sortingPosition() const;

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& ActiveRenderers();

protected:
    // The material's drawing kind and "_Color" tint.
    Material* effectiveMaterial() const;

private:
    Ref<Material> sharedMaterial_;
    bool instanced_ = false;
    bool listed_ = false;
};

} // namespace engine
