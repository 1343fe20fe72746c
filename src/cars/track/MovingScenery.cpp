/*
 * Lanterns and airships move around a height, antennas redraw a line between two transforms, and
 * clouds drift. CloudsGenerator hands its pooled clouds the camera, range and speed at Start; each
 * cloud then checks its own distance and calls back through the shared instance to be moved
 * across.
 */
#include "src/cars/track/MovingScenery.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace cars::track {

// The value serves as a phase inside the sine, not a rate, so lanterns bob out of step with each
// other.
void AnimationChinaLightern::Start() { speed = engine::Random::Range(1.0f, 10.0f); }

void AnimationChinaLightern::Update() {
    engine::Vector3 p = transform()->localPosition();
    // Adds a step of at most 0.02 units per frame to the current height, rather than setting an
    // absolute height.
    p.y += std::sin(engine::Time::time() + speed) / 50;
    transform()->SetLocalPosition(p);
}

void ArshipMove::Start() {
    // Clears tweens already running on this transform, which would fight over its height.
    engine::tween::KillTweensOf(transform());
    Rise();
}

void ArshipMove::Rise() {
    // The descent returns to this captured height, so cycles do not creep: from 3 up to 4, back to
    // 3, then Rise starts again.
    const float y = transform()->position().y;
    engine::tween::MoveY(transform(), y + 1, time).SetEase(engine::Ease::InSine).OnComplete(this, [this, y] {
        engine::tween::MoveY(transform(), y, time).SetEase(engine::Ease::OutSine).OnComplete(this, [this] { Rise(); });
    });
}

// Runs after the Update calls, so the wire meets where its ends were moved this frame.
void AntenaBody::LateUpdate() {
    const engine::Transform* top = _top.get();
    const engine::Transform* mount = _mount.get();
    engine::LineRenderer* line = _lineRenderer ? _lineRenderer.get() : GetComponent<engine::LineRenderer>();
    if (!top || !mount || !line) return;
    if (line->positionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, useLocal ? top->localPosition() : top->position());
    line->SetPosition(1, useLocal ? mount->localPosition() : mount->position());
}

void Cloud::Initialize(engine::Transform* camera, float spawnRange, float cloudSpeed) {
    _camera = camera;
    range = spawnRange;
    speed = cloudSpeed;
}

void Cloud::Update() {
    const engine::Transform* camera = _camera.get();
    // A cloud stays still until Initialize has given it a camera.
    if (!camera) return;
    if (std::fabs(camera->position().x - transform()->position().x) > range)
        if (CloudsGenerator* generator = CloudsGenerator::instance.get()) generator->GenerateCloud(transform(), camera, range);
    // Read after the possible wrap; an earlier copy would put the cloud back where it came from.
    engine::Vector3 p = transform()->position();
    p.x += speed * engine::Time::deltaTime();
    transform()->SetPosition(p);
}

void CloudsGenerator::Awake() { instance = this; }

void CloudsGenerator::Start() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    for (const auto& cloud : cloudsPool)
        if (Cloud* c = cloud.get()) c->Initialize(camera->transform(), cloudsSpawnRangeX, speed);
}

void CloudsGenerator::GenerateCloud(engine::Transform* cloud, const engine::Transform* camera, float range) const {
    engine::Vector3 p = cloud->position();
    const float cameraX = camera->position().x;
    // With range 40 and the camera at 100, a cloud at 59 goes to 140. That is exactly the range
    // and not beyond it, so it does not wrap again at once.
    p.x = p.x < cameraX ? cameraX + range : cameraX - range;
    cloud->SetPosition(p);
}

} // namespace cars::track
