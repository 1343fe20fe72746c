#pragma once
// A road piece drawn from its collider paths: each path (points in the object's local frame,
// left to right) becomes an edge collider on the object itself, so the content's tag and layer
// ("Road") apply to it, and a child "TerrainFill" draws the ground below the paths and a coloured
// band along their top.

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;

class TerrainMesh : public Behaviour {
public:
    std::vector<std::vector<Vector2>> colliderPaths;
    // How far the fill reaches below the lowest point of a path.
    float fillDepth = 8.0f;
    // Thickness of the top band, measured straight down.
    float edgeThickness = 0.35f;
    Color32 fillColor{120, 84, 52, 255};
    Color32 edgeColor{92, 92, 100, 255};
    int sortingOrder = 0;

    void Awake() override;

    // Makes the colliders and the mesh once; later calls do nothing (copies of a built piece
    // are built already).
    void Build();
    bool built() const { return built_; }

    const std::vector<std::vector<Vector2>>& paths() const { return colliderPaths; }
    Vector3 worldPosition() const;
    // World y of the highest path surface at world x, when some path spans that x.
    std::optional<float> SurfaceHeightAt(float worldX) const;

    // The mesh for the given paths: per path a strip of quads from the surface down to the fill
    // bottom, then a strip for the top band. Vertices in the paths' frame.
    static Mesh* MakeMesh(const std::vector<std::vector<Vector2>>& paths, float fillDepth, float edgeThickness,
                          Color32 fillColor, Color32 edgeColor);

private:
    bool built_ = false;
};

} // namespace engine
