#pragma once
// Joins two goo strands in the middle. The joint follows the midpoint of the pair's outer ends
// and breaks when those are far enough apart; each half then hangs on alone.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace cars::track {

class GooSegment;

class GooConnector : public engine::Behaviour {
public:
    engine::Ref<GooSegment> _SegmentA;
    engine::Ref<GooSegment> _SegmentB;
    float _breakDistance = 20;
    float _widthDivisionFactor = 2;
    engine::Ref<engine::ParticleSystem> _unstickParticle;
    float distance = 0;
    bool isBreaked = false;

    void Awake() override;
    void Update() override;
    void Break();
    void ShowParticle();
    void ResetSignal(GooSegment* segment);
};

} // namespace cars::track
