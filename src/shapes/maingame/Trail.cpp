/*
 * Runs particle trails and keeps the pooled ones on their sources. CreateTrail takes a trail from
 * the pool and lists it; Update then moves it each frame until it is no longer busy, and gives it
 * back.
 */
#include "src/shapes/maingame/Trail.h"

#include "engine/core/GameObject.h"

namespace Game::Shapes::Trails {

void Trail::Play() {
    if (engine::ParticleSystem* particles = ParticleSystem.get()) particles->Play();
}

void Trail::Stop() {
    if (engine::ParticleSystem* particles = ParticleSystem.get()) particles->Stop();
}

bool Trail::IsPlaying() const {
    engine::ParticleSystem* particles = ParticleSystem.get();
    // Particles still alive count as playing, so a stopped trail fades out before it can return to
    // the pool.
    return particles && (particles->isPlaying() || particles->particleCount() > 0);
}

Trail* TrailManager::CreateTrail(const std::string& theTypeName) {
    Common::ObjectPool* pool = mPool.get();
    if (!pool) return nullptr;
    engine::GameObject* object = pool->Allocate(theTypeName);
    if (!object) return nullptr;
    Trail* trail = object->GetComponent<Trail>();
    if (!trail) {
        // Given back at once, as an object that is not in mTrails would not be freed by Update.
        pool->Free(object);
        return nullptr;
    }
    // The caller must start the trail or set its Source before the next Update, or it is freed as
    // idle.
    mTrails.emplace_back(trail);
    return trail;
}

void TrailManager::Update() {
    // Runs backwards so that erasing entry i shifts only entries already visited.
    for (std::size_t i = mTrails.size(); i-- > 0;) {
        Trail* trail = mTrails[i].get();
        if (!trail) {
            mTrails.erase(mTrails.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!trail->IsBusy()) {
            if (Common::ObjectPool* pool = mPool.get()) pool->Free(trail->gameObject());
            mTrails.erase(mTrails.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (engine::Transform* source = trail->Source.get()) {
            const engine::Vector3 at = source->position();
            trail->transform()->SetPosition(at);
        }
    }
}

} // namespace Game::Shapes::Trails
