#pragma once
// Particle trails that follow flying shapes, recycled through a pool once their particles have
// died out and their shape is gone.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "src/shapes/maingame/ObjectPool.h"

namespace Game::Shapes::Trails {

class Trail : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> ParticleSystem;
    engine::Ref<engine::Transform> Source;

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Playing, or still following a source.
    bool IsBusy() const { return IsPlaying() || static_cast<bool>(Source); }
};

class TrailManager : public engine::Behaviour {
public:
    engine::Ref<Common::ObjectPool> mPool;

    // Null when the pool has no such template or it carries no trail.
    Trail* CreateTrail(const std::string& theTypeName);
    int Count() const { return static_cast<int>(mTrails.size()); }

    void Update() override;

private:
    std::vector<engine::Ref<Trail>> mTrails;
};

} // namespace Game::Shapes::Trails
