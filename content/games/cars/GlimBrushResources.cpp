#include "content/games/cars/GlimBrushResources.h"

#include <string>

#include "content/games/cars/CarsTemplates.h"
#include "content/kit/Art.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace playroom::content::cars_content {

namespace {

// The canvas stops the emitter, tints it with the paint colour and runs it only under a stroke,
// so each look here is about the size, speed and amount of its sparks.
struct ParticleLook {
    const char* key;
    float rate; // particles per second while stroking
    float lifetime;
    float speedMin, speedMax;
    float sizeMin, sizeMax;
    float gravity;
    engine::ParticleSystemShapeType shape;
    float radius;
};

const ParticleLook kParticles[] = {
    {"PencilParticle", 18, 0.35f, 0.2f, 0.6f, 0.05f, 0.1f, 0, engine::ParticleSystemShapeType::Circle, 0.05f},
    {"BrushParticle", 30, 0.6f, 0.3f, 0.9f, 0.08f, 0.18f, 0.1f, engine::ParticleSystemShapeType::Circle, 0.15f},
    {"SprayParticle", 60, 0.45f, 1.0f, 2.2f, 0.04f, 0.09f, 0, engine::ParticleSystemShapeType::Cone, 0.05f},
    {"ScatterParticle", 24, 0.8f, 0.8f, 1.6f, 0.1f, 0.22f, 0.4f, engine::ParticleSystemShapeType::Sphere, 0.2f},
    {"WipeParticle", 26, 0.5f, 0.2f, 0.5f, 0.12f, 0.25f, -0.1f, engine::ParticleSystemShapeType::Circle, 0.25f},
};

engine::GameObject* ParticleTemplate(const ParticleLook& look) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(look.key);
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->main.loop = true;
    ps->main.playOnAwake = false;
    ps->main.startLifetime = engine::MinMaxCurve(look.lifetime);
    ps->main.startSpeed = engine::MinMaxCurve::Between(look.speedMin, look.speedMax);
    ps->main.startSize = engine::MinMaxCurve::Between(look.sizeMin, look.sizeMax);
    ps->main.gravityModifier = engine::MinMaxCurve(look.gravity);
    // Sparks stay where the finger was instead of trailing along with it.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = engine::MinMaxCurve(look.rate);
    ps->shape.shapeType = look.shape;
    ps->shape.radius = look.radius;
    ps->sortingOrder = 30;
    return root;
}

} // namespace

void RegisterGlimBrushResources() {
    for (const ParticleLook& look : kParticles)
        engine::Content::RegisterTemplate(std::string("Glim Brush/") + look.key, kLabel,
                                          [&look] { return ParticleTemplate(look); });
    for (std::string tool : {"pencil", "brush", "spray"})
        engine::Content::RegisterAsset("Glim Brush/" + tool, kLabel,
                                       [tool]() -> engine::Object* { return Art::Clip("sounds/glim_brush/" + tool); });
}

} // namespace playroom::content::cars_content
