#pragma once
// A collider of the separate 3D world used for rays that need the texture coordinate under a
// point (the paint canvas). Triangles are hit from both sides.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/MeshData.h"

namespace engine {

class MeshCollider : public Behaviour {
public:
    const MeshData& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshData mesh) { mesh_ = std::move(mesh); }

    void OnEnable() override;
    void OnDisable() override;

    // Enabled mesh colliders in creation order.
    static const std::vector<MeshCollider*>& All();

private:
    MeshData mesh_;
};

} // namespace engine
