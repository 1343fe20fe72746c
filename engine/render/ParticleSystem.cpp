/*
 * Simulates particles on the CPU and turns the living ones into textured screen quads. Advance
 * scales and caps the frame time and hands it to Step, which ages and moves particles, removes the
 * dead, then works out how many new ones are owed and creates them through Emit and EmitOne. Play,
 * Stop, Pause and Simulate steer this through the playing and paused flags, while Render only
 * reads the particles Step left behind. Enabled systems sit in a per-runtime list that OnEnable,
 * OnDisable and the destructor keep current.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/RenderColor.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kSimulateStep = 1.0f / 60.0f;
// More particle steps than this per frame are dropped (a stalled frame must not spiral).
constexpr float kMaxAdvance = 1.0f;

// The current runtime's (a new runtime starts with none).
struct ListedList {
    std::vector<ParticleSystem*> items;
};
std::vector<ParticleSystem*>& Listed() { return ModuleState<ListedList>::Get().items; }

// A soft round dot for particles without a texture.
const Texture2D* DefaultParticleTexture() {
    // Built on first use and kept from then on, so the pointer stays valid for later draws.
    static Texture2D* texture = [] {
        auto* t = new Texture2D(32, 32);
        t->name = "Default-Particle";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Pixel centres map to -1..1 around the middle: x = 0 gives -0.96875 and x = 31
                // gives 0.96875.
                const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
                const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Squaring softens the edge: halfway out, a = 0.5 gives an alpha of 64, not 128.
                t->SetPixel32(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * a * 255))});
            }
        t->Apply();
        return t;
    }();
    return texture;
}

} // namespace

// Copies the settings only. Particles, clocks, flags and the random state start fresh, and
// listedSystem_ stays false, so the copy enters the list through its own OnEnable.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o), main(o.main), emission(o.emission), shape(o.shape), velocityOverLifetime(o.velocityOverLifetime),
      forceOverLifetime(o.forceOverLifetime), randomSeed(o.randomSeed) {}

ParticleSystem::~ParticleSystem() {
    // Without this, a system destroyed while still enabled would leave a dangling pointer in the
    // list.
    if (listedSystem_) std::erase(Listed(), this);
}

// This is the live list: enabling or disabling a system while iterating over it changes it and can
// invalidate iterators.
const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Listed(); }

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (!listedSystem_) {
        Listed().push_back(this);
        listedSystem_ = true;
    }
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    if (listedSystem_) {
        std::erase(Listed(), this);
        listedSystem_ = false;
    }
    // Also drops the paused flag, so that a later Play starts from time 0 instead of resuming.
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

float ParticleSystem::Random01() {
    // Seeding waits for the first draw, so randomSeed must be set before then. Restarting the
    // system does not reseed it; the sequence just continues.
    if (!seeded_) {
        random_.seed(randomSeed ? randomSeed : static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u + 1u);
        seeded_ = true;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
}

std::vector<ParticleSystem*> ParticleSystem::SelfAndChildren(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : SelfAndChildren(withChildren)) {
        // A paused system resumes with its clocks untouched. One already playing is left alone,
        // and only a stopped one gets its clocks reset.
        if (s->paused_) {
            s->paused_ = false;
            s->playing_ = true;
            continue;
        }
        if (s->playing_) continue;
        s->playing_ = true;
        s->time_ = 0;
        s->timeEmission_ = 0;
        s->distanceEmission_ = 0;
        // Forgets the old position, so that a move made while stopped does not count towards
        // emission by distance.
        s->hasLastPosition_ = false;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* s : SelfAndChildren(withChildren)) {
        s->playing_ = false;
        s->paused_ = false;
        s->time_ = 0;
        // With StopEmitting the particles stay, and since paused_ is now false, Step goes on
        // ageing them until they die.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    // An idle, empty system is not marked, so its next Play is a real start and not a resume.
    for (ParticleSystem* s : SelfAndChildren(withChildren))
        if (s->playing_ || !s->particles_.empty()) s->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : SelfAndChildren(withChildren)) s->particles_.clear();
}

// Works whether or not the system is playing. A count of zero or less does nothing, and EmitOne
// refuses particles beyond maxParticles.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* s : SelfAndChildren(withChildren)) {
        if (restart) {
            s->particles_.clear();
            // Both flags must be false before Play, which would otherwise resume or skip the
            // system without resetting its clocks.
            s->playing_ = false;
            s->paused_ = false;
            s->Play(false);
        } else if (!s->playing_) {
            s->Play(false);
        }
        s->paused_ = false;
        // A t of 0.04 runs two full steps and one of about 0.0067. The 1e-6 limit avoids an extra
        // step for rounding residue. Calling Step directly bypasses both simulationSpeed and
        // kMaxAdvance.
        for (float left = std::max(0.0f, t); left > 1e-6f; left -= kSimulateStep) s->Step(std::min(left, kSimulateStep));
        // Keeps Advance from moving the result on until Play resumes it or Stop lifts the pause.
        s->paused_ = true;
    }
}

Vector3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
    // World particles were converted at birth; local ones are converted on each call, so they
    // follow the emitter.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    return transform()->TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
    const float t = main.duration > 0 ? std::clamp(time_ / main.duration, 0.0f, 1.0f) : 0.0f;
    Particle p;
    // Position and direction in the system's local frame.
    Vector3 position{0, 0, 0}, direction{0, 0, 1};
    if (shape.enabled) {
        const float a = Random01() * 2 * Mathf::PI;
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        const float r = shape.radius * std::sqrt(Random01());
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Circle:
            position = {std::cos(a) * r, std::sin(a) * r, 0};
            direction = {std::cos(a), std::sin(a), 0};
            break;
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            // A uniform z gives directions spread evenly over the sphere's surface. The ring is
            // the circle's radius at that height: z = 0.6 gives 0.8.
            const float z = shape.shapeType == ParticleSystemShapeType::Sphere ? Random01() * 2 - 1 : Random01();
            const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {ring * std::cos(a), ring * std::sin(a), z};
            position = direction * r;
            break;
        }
        case ParticleSystemShapeType::Box:
            // Centred on the origin, so a size of 2 spans -1 to 1. The direction stays local +z.
            position = {(Random01() - 0.5f) * shape.boxSize.x, (Random01() - 0.5f) * shape.boxSize.y,
                        (Random01() - 0.5f) * shape.boxSize.z};
            break;
        case ParticleSystemShapeType::Edge:
            // The radius is half the edge's length.
            position = {(Random01() * 2 - 1) * shape.radius, 0, 0};
            direction = {0, 1, 0};
            break;
        case ParticleSystemShapeType::SpriteRenderer:
            if (const SpriteRenderer* sr = shape.spriteRenderer.get()) {
                const Bounds b = sr->bounds();
                const Vector3 world{b.center.x + (Random01() * 2 - 1) * b.extents.x,
                                    b.center.y + (Random01() * 2 - 1) * b.extents.y, b.center.z};
                // The bounds are in world space, so the point goes back to the local frame that
                // the code below expects. Without a sprite renderer the particle starts at the
                // system's origin.
                position = transform()->InverseTransformPoint(world);
            }
            direction = {0, 0, -1};
            break;
        case ParticleSystemShapeType::Cone: {
            // The spread is sideways travel per unit forward: 45 degrees with a draw of 0.25 gives
            // 0.5. The clamp at 89 keeps the tangent finite. Sharing angle a with the position
            // makes particles lean outwards.
            const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad) * std::sqrt(Random01());
            position = {std::cos(a) * r, std::sin(a) * r, 0};
            direction = Vector3{std::cos(a) * spread, std::sin(a) * spread, 1}.normalized();
            break;
        }
        }
    }
    // Each start value takes its own draw, so adding, removing or reordering draws changes what a
    // given randomSeed produces.
    const float speed = main.startSpeed.Evaluate(t, Random01());
    Vector3 velocity = direction * speed;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        position = transform()->TransformPoint(position);
        velocity = transform()->TransformDirection(velocity);
    }
    p.position = position;
    p.velocity = velocity;
    p.startLifetime = std::max(0.0f, main.startLifetime.Evaluate(t, Random01()));
    p.remainingLifetime = p.startLifetime;
    p.size = main.startSize.Evaluate(t, Random01());
    p.rotation = main.startRotation.Evaluate(t, Random01());
    p.color = render_detail::ToColor32(main.startColor.Evaluate(Random01()));
    p.pick = Random01();
    // Particles born with no lifetime are not stored.
    if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::Advance(float dt) {
    // The negated test also turns away NaN.
    if (paused_ || !(dt > 0)) return;
    Step(std::min(dt * std::max(0.0f, main.simulationSpeed), kMaxAdvance));
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    // Age and move the living first, so that new particles start at their full lifetime.
    const Vector3 gravity{0, -kGravity * main.gravityModifier.Evaluate(0), 0};
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Runs from 0 at birth towards 1: a lifetime of 5 with 4 left gives 0.2.
        const float age = p.startLifetime > 0 ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        p.velocity += gravity * dt;
        if (forceOverLifetime.enabled)
            p.velocity += Vector3{forceOverLifetime.x.Evaluate(age, p.pick), forceOverLifetime.y.Evaluate(age, p.pick),
                                  forceOverLifetime.z.Evaluate(age, p.pick)} * dt;
        // A copy, so velocity over lifetime shifts only this step's movement, whereas gravity and
        // force build up in p.velocity.
        Vector3 v = p.velocity;
        if (velocityOverLifetime.enabled)
            v += Vector3{velocityOverLifetime.x.Evaluate(age, p.pick), velocityOverLifetime.y.Evaluate(age, p.pick),
                         velocityOverLifetime.z.Evaluate(age, p.pick)};
        p.position += v * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });

    // A stopped system leaves here, after its remaining particles have moved.
    if (!playing_) return;
    // The lower limit keeps the division and fmod below away from zero.
    const float duration = std::max(1e-3f, main.duration);
    float emitTime = dt;
    // The last step of a system that does not loop emits only for the time left: duration 5, time
    // 4.9 and dt 0.3 give 0.1.
    if (!main.loop && time_ + dt >= duration) emitTime = std::max(0.0f, duration - time_);
    if (emission.enabled) {
        const float t = std::clamp(time_ / duration, 0.0f, 1.0f);
        // Fractions build up between steps: a rate of 10 adds about 0.167 per 1/60 s, so one
        // particle comes roughly every sixth step.
        timeEmission_ += std::max(0.0f, emission.rateOverTime.Evaluate(t)) * emitTime;
        const Vector3 here = transform()->position();
        if (hasLastPosition_) distanceEmission_ += std::max(0.0f, emission.rateOverDistance.Evaluate(t)) * (here - lastEmitterPosition_).magnitude();
        lastEmitterPosition_ = here;
        hasLastPosition_ = true;
        // Owed particles beyond the capacity are dropped (huge or broken rates must not overflow).
        const float cap = static_cast<float>(std::max(0, main.maxParticles));
        // Written as a negation so that NaN is replaced too, before the cast to int.
        if (!(timeEmission_ <= cap)) timeEmission_ = cap;
        if (!(distanceEmission_ <= cap)) distanceEmission_ = cap;
        int count = static_cast<int>(timeEmission_) + static_cast<int>(distanceEmission_);
        // Whole particles are paid out and the rest carries over: 2.7 emits 2 and keeps 0.7.
        timeEmission_ -= std::floor(timeEmission_);
        distanceEmission_ -= std::floor(distanceEmission_);
        // Each debt is capped alone, so their sum could reach twice the capacity.
        count = std::min(count, std::max(0, main.maxParticles));
        Emit(count);
    }
    time_ += dt;
    if (time_ >= duration) {
        // Keeps the overshoot, so 5.1 with a duration of 5 continues at 0.1.
        if (main.loop) time_ = std::fmod(time_, duration);
        else {
            time_ = duration;
            playing_ = false;
        }
    }
}

Bounds ParticleSystem::bounds() const {
    // Starts as a point at the emitter, so an empty system still has a position. Particle sizes
    // are not included.
    Bounds b{transform()->position(), {}};
    for (const Particle& p : particles_) b.Encapsulate(ParticleWorldPosition(p));
    return b;
}

void ParticleSystem::Render(RenderContext& context) {
    if (particles_.empty()) return;
    const Material* material = effectiveMaterial();
    const Texture* texture = material->mainTexture();
    if (!texture) texture = DefaultParticleTexture();
    const Color tint = material->color();
    // Measured once at the system's position and used for the size of every particle.
    const float ppu = context.projection.PixelsPerUnitAt(transform()->position());
    static constexpr std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (const Particle& p : particles_) {
        const Vector2 c = context.projection.ToScreen(ParticleWorldPosition(p));
        const float half = p.size * ppu * 0.5f;
        // Skips quads at most a tenth of a pixel wide, as well as negative and NaN sizes.
        if (!(half > 0.05f)) continue;
        const float rad = -p.rotation * Mathf::Deg2Rad;
        // The half side turned by the rotation; at 0 degrees sx is 0 and the corners lie at plus
        // and minus half.
        const float cx = std::cos(rad) * half, sx = std::sin(rad) * half;
        const Color32 colour = render_detail::ToColor32(render_detail::Multiply(p.color.ToColor(), tint));
        const DrawVertex v[4] = {
            {{c.x - cx + sx, c.y - sx - cx}, {0, 0}, colour},
            {{c.x + cx + sx, c.y + sx - cx}, {1, 0}, colour},
            {{c.x + cx - sx, c.y + sx + cx}, {1, 1}, colour},
            {{c.x - cx - sx, c.y - sx + cx}, {0, 1}, colour},
        };
        context.list.AddTriangles(texture, v, quad);
    }
}

} // namespace engine
