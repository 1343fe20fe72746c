/*
 * Keeps the list of enabled renderers that the render system walks, and decides which material
 * each one draws with. OnEnable and OnDisable maintain the list through listed_, which the
 * destructor also checks. A material is shared until material() is called, which swaps in a
 * private copy.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Transform.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct ListedList {
    std::vector<Renderer*> items;
};
std::vector<Renderer*>& Listed() { return ModuleState<ListedList>::Get().items; }

Material* DefaultMaterial() {
    // Made on first use and kept for the life of the process.
    static Material* material = [] {
        auto* m = new Material(Shader::DefaultSprite());
        m->name = "Sprites-Default";
        return m;
    }();
    return material;
}
} // namespace

// The copy shares the material but does not count it as its own, so material() will clone it
// again. It joins the list only through its own OnEnable.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other), sortingOrder(other.sortingOrder), sortingLayerID(other.sortingLayerID),
      sharedMaterial_(other.sharedMaterial_), instanced_(false), listed_(false) {}

Renderer::~Renderer() {
    if (listed_) std::erase(Listed(), this);
}

void Renderer::SetSortingLayerName(std::string_view layerName) { sortingLayerID = SortingLayer::NameToID(layerName); }
std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }

void Renderer::SetSharedMaterial(Material* material) {
    sharedMaterial_ = material;
    instanced_ = false;
}

Material* Renderer::material() {
    // Also clones when the private copy is gone, this time from the default material.
    if (!instanced_ || !sharedMaterial_) {
        const Material* source = sharedMaterial_ ? sharedMaterial_.get() : DefaultMaterial();
        Material* copy = Object::New<Material>(*source);
        copy->name = source->name + " (Instance)";
        sharedMaterial_ = copy;
        instanced_ = true;
    }
    return sharedMaterial_.get();
}

Material* Renderer::effectiveMaterial() const {
    return sharedMaterial_ ? sharedMaterial_.get() : DefaultMaterial();
}

Vector3 Renderer::sortingPosition() const { return transform()->position(); }

void Renderer::OnEnable() {
    // The flag keeps a repeated enable from listing the renderer twice, which would draw it twice.
    if (!listed_) {
        Listed().push_back(this);
        listed_ = true;
    }
}

void Renderer::OnDisable() {
    if (listed_) {
        std::erase(Listed(), this);
        listed_ = false;
    }
}

const std::vector<Renderer*>& Renderer::ActiveRenderers() { return Listed(); }

} // namespace engine
