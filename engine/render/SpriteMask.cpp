/*
 * Maintains the per-runtime list of enabled masks and computes a mask's world box from its sprite.
 * Enabling lists the mask; disabling or destroying it takes it out, with listed_ preventing
 * duplicates.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/ModuleState.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct ListedList {
    std::vector<SpriteMask*> items;
};
std::vector<SpriteMask*>& Listed() { return ModuleState<ListedList>::Get().items; }
} // namespace

const std::vector<SpriteMask*>& SpriteMask::ActiveMasks() { return Listed(); }

// The list holds plain pointers, so a mask destroyed while listed must remove itself.
SpriteMask::~SpriteMask() {
    if (listed_) std::erase(Listed(), this);
}

void SpriteMask::OnEnable() {
    if (!listed_) {
        Listed().push_back(this);
        listed_ = true;
    }
}

void SpriteMask::OnDisable() {
    if (listed_) {
        std::erase(Listed(), this);
        listed_ = false;
    }
}

Bounds SpriteMask::bounds() const {
    const Transform* t = transform();
    const Sprite* s = sprite_.get();
    if (!s) return {t->position(), {}};
    const Bounds local = s->bounds();
    const Vector3 lo = local.min(), hi = local.max();
    // Four corners are needed because under rotation two opposite ones do not span the whole box.
    Bounds b{t->TransformPoint(lo), {}};
    b.Encapsulate(t->TransformPoint({hi.x, lo.y, 0}));
    b.Encapsulate(t->TransformPoint({hi.x, hi.y, 0}));
    b.Encapsulate(t->TransformPoint({lo.x, hi.y, 0}));
    return b;
}

} // namespace engine
