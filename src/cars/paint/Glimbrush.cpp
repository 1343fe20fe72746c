/*
 * Connects the pixel canvas to the scene: it builds the textured quad and its collider, turns
 * pointer positions into texture pixels, and runs the particles and sound that go with a stroke.
 * Awake creates the canvas object that nearly everything else here uses, so it has to run before a
 * tool, colour or texture is set. Choosing a tool switches the canvas first, then loads the
 * matching effects. Each Update samples the canvas under the pointer, hands the result to the
 * canvas's pointer step and starts or stops the effects from what that step returns.
 */
#include "src/cars/paint/Glimbrush.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"

namespace cars::paint {

using engine::Color32;
using engine::GameObject;

// Pattern and Paster fall through to the empty key, which SetParticle takes as having no default
// emitter.
std::string Glimbrush::DefaultParticleKey(DrawMode mode) {
    switch (mode) {
    case DrawMode::Pencil: return "Glim Brush/PencilParticle";
    case DrawMode::Brush:
    case DrawMode::Sand:
    case DrawMode::Rainbow: return "Glim Brush/BrushParticle";
    case DrawMode::Spray: return "Glim Brush/SprayParticle";
    case DrawMode::Scatter:
    case DrawMode::ScatterPro: return "Glim Brush/ScatterParticle";
    case DrawMode::Rail: return "Glim Brush/WipeParticle";
    default: return "";
    }
}

// Grouped differently from the emitters: the scatter tools and Rail share the spray sound here.
std::string Glimbrush::DefaultAudioKey(DrawMode mode) {
    switch (mode) {
    case DrawMode::Spray:
    case DrawMode::Scatter:
    case DrawMode::ScatterPro:
    case DrawMode::Rail: return "Glim Brush/spray";
    case DrawMode::Brush:
    case DrawMode::Sand:
    case DrawMode::Rainbow: return "Glim Brush/brush";
    case DrawMode::Pencil: return "Glim Brush/pencil";
    default: return "";
    }
}

// The order matters: the canvas constructor dereferences the paint texture, so a placeholder must
// exist first, and UsePencil needs the canvas to exist.
void Glimbrush::Awake() {
    if (!_PaintTexture) {
        // A surface made before its car has a texture: paint nothing until SetPaintTexture.
        auto* blank = engine::Object::New<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
        blank->name = "Glim Brush placeholder";
        // The canvas treats alpha 0 as not paintable, so strokes leave these four pixels
        // unchanged.
        blank->SetPixels32(std::vector<Color32>(4, Color32{0, 0, 0, 0}));
        placeholder_ = blank;
        _PaintTexture = blank;
    }
    CreatePaint();
    pixels_ = std::make_unique<GlimbrushPixels>(*_PaintTexture, _PaintColor, _BrushSize);
    UsePencil(_PaintColor, _BrushSize);
}

// Destroys just the objects this component created. A paint texture handed in from outside stays
// with its owner, and the placeholder lives until here even after it was replaced.
void Glimbrush::OnDestroy() {
    if (engine::Texture2D* t = placeholder_.get()) engine::Object::Destroy(t);
    if (engine::Mesh* m = mesh_.get()) engine::Object::Destroy(m);
    if (engine::Material* m = material_.get()) engine::Object::Destroy(m);
}

// Runs again for each new paint texture. The material, mesh and components are reused when they
// exist, so a second call only swaps the texture and resizes the quad.
void Glimbrush::CreatePaint() {
    engine::Texture2D* texture = _PaintTexture.get();
    if (!texture) return;
    if (!material_) material_ = engine::Object::New<engine::Material>(engine::Shader::Find("Glim Brush"));
    material_->SetTexture("_PaintTex", texture);
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(material_.get());

    if (!mesh_) mesh_ = engine::Object::New<engine::Mesh>();
    engine::Mesh* mesh = mesh_.get();
    mesh->name = "Mesh Filter";
    // Half extents at 0.01 units per pixel: a texture 400 pixels wide gives c = 2, so the quad
    // runs from -2 to 2.
    const float c = static_cast<float>(texture->width()) * 0.01f * 0.5f;
    const float d = static_cast<float>(texture->height()) * 0.01f * 0.5f;
    // Vertices and uv share one order, starting at the bottom left. Since uv (0, 0) sits there, a
    // hit's texture coordinate times the texture size is directly the pixel column and row, with
    // row 0 at the bottom.
    mesh->vertices = {{-c, -d, 0}, {-c, d, 0}, {c, d, 0}, {c, -d, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    mesh->RecalculateNormals();
    mesh->tangents.assign(4, {1, 0, 0, -1});
    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(mesh);
    auto* collider = GetComponent<engine::MeshCollider>();
    if (!collider) collider = gameObject()->AddComponent<engine::MeshCollider>();
    // The collider is given the uv as well because Sample and Paster read the hit's texture
    // coordinate. It must be refreshed together with the mesh, or clicks would land on the old
    // quad's size.
    collider->SetSharedMesh({mesh->vertices, mesh->uv, mesh->triangles});
}

// A null texture changes nothing. The quad is rebuilt before the canvas rereads its pixels; the
// current tool and brush block are kept.
void Glimbrush::SetPaintTexture(engine::Texture2D* texture) {
    if (!texture) return;
    _PaintTexture = texture;
    CreatePaint();
    pixels_->SetPaintTexture(*texture);
}

// The result has the canvas's size and layout, which is what the mask tools (rail, sand, pattern)
// index into. A null texture gives an empty list, which those tools pad with transparent pixels,
// so they paint nothing.
std::vector<std::uint8_t> Glimbrush::PreReadTex(const engine::Texture2D* texture) const {
    if (!texture) return {};
    return pixels_->PreReadTex(*texture);
}

void Glimbrush::Clear() { pixels_->Clear(); }
void Glimbrush::Clear(Color32 colour) { pixels_->Clear(colour); }

void Glimbrush::SetColor(Color32 colour) {
    // Leaving before any assignment keeps the emitter, `_PaintColor` and the canvas on the same
    // colour.
    if (pixels_->drawMode() == DrawMode::Paster) return;
    if (engine::ParticleSystem* ps = m_ParticlePS.get()) ps->main.startColor = engine::MinMaxGradient(colour.ToColor());
    _PaintColor = colour;
    pixels_->SetColor(colour);
}

// The emitter takes the main colour alone; the sub colours go to the canvas, where the scatter
// tools can pick from them.
void Glimbrush::SetColor(Color32 mainColor, std::vector<Color32> subColors) {
    if (engine::ParticleSystem* ps = m_ParticlePS.get()) ps->main.startColor = engine::MinMaxGradient(mainColor.ToColor());
    _PaintColor = mainColor;
    pixels_->SetColor(mainColor, std::move(subColors));
}

// The references are cleared before a new template is looked up, so when none is found
// FollowPointer and StopStroke simply find no emitter. The default depends on the canvas's draw
// mode, which must therefore be switched before this call.
void Glimbrush::SetParticle(GameObject* particleTemplate) {
    if (GameObject* old = m_ParticleGO.get()) engine::Object::DestroyImmediate(old);
    m_ParticleGO = nullptr;
    m_ParticleTra = nullptr;
    m_ParticlePS = nullptr;
    GameObject* source = particleTemplate;
    if (!source) {
        const std::string key = DefaultParticleKey(pixels_ ? pixels_->drawMode() : DrawMode::Pencil);
        // A key without a content label is not loaded, and the tool goes without particles.
        if (!key.empty() && engine::Content::LabelOfKey(key) != "")
            source = engine::Content::LoadAssetNow<GameObject>(key);
    }
    if (!source) return;
    GameObject* instance = engine::Instantiate(source, transform(), false);
    auto* ps = instance->GetComponent<engine::ParticleSystem>();
    if (!ps) ps = instance->GetComponentInChildren<engine::ParticleSystem>();
    m_ParticleGO = instance;
    m_ParticleTra = instance->transform();
    if (!ps) return;
    m_ParticlePS = ps;
    ps->Stop();
    ps->main.startColor = engine::MinMaxGradient(_PaintColor.ToColor());
    // The template's own rate is remembered and the live rate set to 0, so nothing is emitted
    // until FollowPointer scales the remembered rate back in.
    m_ParticleStartRate = ps->emission.rateOverTimeMultiplier();
    ps->emission.SetRateOverTimeMultiplier(0);
}

void Glimbrush::SetAudio(engine::AudioClip* clip) {
    // One child object with one source serves all tools; later calls only exchange its clip.
    if (!m_AudioSource) {
        GameObject* audio = GameObject::Create("Audio", transform());
        auto* source = audio->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        m_AudioGO = audio;
        m_AudioSource = source;
    }
    if (!clip) {
        const std::string key = DefaultAudioKey(pixels_ ? pixels_->drawMode() : DrawMode::Pencil);
        if (!key.empty() && engine::Content::LabelOfKey(key) != "")
            clip = engine::Content::LoadAssetNow<engine::AudioClip>(key);
    }
    // The clip may be null here, when the tool has no default; FollowPointer checks for that
    // before playing.
    m_AudioSource->clip = clip;
    m_AudioSource->SetLoop(true);
}

void Glimbrush::ParticlesAndSound(GameObject* particle, engine::AudioClip* clip) {
    SetParticle(particle);
    SetAudio(clip);
}

// ---- Tools ----

void Glimbrush::UsePencil(int size) { UsePencil(_PaintColor, size); }

// The tool functions share this order. The canvas switches mode first, because the default emitter
// and sound are chosen by mode. SetColor comes last, because it tints the emitter just created and
// would be ignored while the mode was still Paster.
void Glimbrush::UsePencil(Color32 colour, int size, GameObject* particle, engine::AudioClip* clip) {
    pixels_->UsePencil(colour, size);
    ParticlesAndSound(particle, clip);
    SetColor(colour);
}

void Glimbrush::UseBrush(const engine::Texture2D* brush) { UseBrush(brush, _PaintColor); }

void Glimbrush::UseBrush(const engine::Texture2D* brush, Color32 colour, GameObject* particle, engine::AudioClip* clip) {
    if (!brush) return;
    pixels_->UseBrush(GlimbrushPixels::ReadBrushTex(*brush), colour);
    ParticlesAndSound(particle, clip);
    SetColor(colour);
}

void Glimbrush::UseSpray(const engine::Texture2D* brush) { UseSpray(brush, _PaintColor); }

void Glimbrush::UseSpray(const engine::Texture2D* brush, Color32 colour, GameObject* particle, engine::AudioClip* clip) {
    // Returning before the canvas is touched leaves the mode, emitter and sound of the previous
    // tool together.
    if (!brush) return;
    pixels_->UseSpray(GlimbrushPixels::ReadBrushTex(*brush), colour);
    ParticlesAndSound(particle, clip);
    SetColor(colour);
}

void Glimbrush::UseScatter(const engine::Texture2D* brush, GameObject* particle, engine::AudioClip* clip) {
    if (!brush) return;
    pixels_->UseScatter(GlimbrushPixels::ReadBrushTex(*brush), _PaintColor);
    ParticlesAndSound(particle, clip);
    // Passing the current colour again brings the new brush block, the emitter and the canvas into
    // line.
    SetColor(_PaintColor);
}

// No SetColor is needed: SetParticle already tints the emitter with `_PaintColor`, and the canvas
// starts its colour walk from its own chosen colour.
void Glimbrush::UseRainbow(const engine::Texture2D* brush, GameObject* particle, engine::AudioClip* clip) {
    if (!brush) return;
    pixels_->UseRainbow(GlimbrushPixels::ReadBrushTex(*brush));
    ParticlesAndSound(particle, clip);
}

// The mask is moved into the canvas, so the caller's vector should be passed with std::move or as
// a temporary to avoid a copy.
void Glimbrush::UseRail(std::vector<std::uint8_t> mask, int size, GameObject* particle, engine::AudioClip* clip) {
    pixels_->UseRail(std::move(mask), size);
    ParticlesAndSound(particle, clip);
}

void Glimbrush::UseSand(std::vector<std::uint8_t> mask, int size, GameObject* particle, engine::AudioClip* clip) {
    pixels_->UseSand(std::move(mask), size);
    ParticlesAndSound(particle, clip);
}

void Glimbrush::UsePattern(std::vector<std::uint8_t> mask, int size, GameObject* particle, engine::AudioClip* clip) {
    pixels_->UsePattern(std::move(mask), size);
    ParticlesAndSound(particle, clip);
}

// The previous tool's emitter and sound stay loaded, but FollowPointer skips both in paste mode.
void Glimbrush::UsePaster(const engine::Texture2D* sticker, bool automatic) {
    if (!sticker) return;
    pixels_->UsePaster(GlimbrushPixels::ReadBrushTex(*sticker), automatic);
}

void Glimbrush::Paster(engine::Vector3 worldPosition, float /*delay: stamps at once*/) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || pixels_->drawMode() != DrawMode::Paster) return;
    // Going through the screen point makes the ray start at the camera, so a world point in front
    // of or behind the quad still maps to the pixel seen at that spot.
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPosition);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screen), hit)) return;
    pixels_->Paster(PaintSample::OnCanvas(hit.textureCoord.x * static_cast<float>(pixels_->width()),
                                          hit.textureCoord.y * static_cast<float>(pixels_->height())));
    // This stamp happens outside the pointer step, which would otherwise do the upload, so it is
    // sent to the texture here.
    pixels_->Upload();
}

// ---- Input ----

PaintSample Glimbrush::Sample(engine::Vector3 screenPoint) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit)) return {};
    // The ray reports the nearest collider, so a mesh in front of the quad blocks painting. For a
    // hit on the quad itself, coordinate (0.5, 0.25) on a 400 by 200 texture becomes pixel (200,
    // 50).
    if (!hit.collider || hit.collider->gameObject() != gameObject()) return {PaintSample::Hit::Other, {}};
    return PaintSample::OnCanvas(hit.textureCoord.x * static_cast<float>(pixels_->width()),
                                 hit.textureCoord.y * static_cast<float>(pixels_->height()));
}

// Called on each frame in which the held pointer is on the canvas. Play is requested only when the
// emitter or source is not already playing, so a running stroke is not restarted.
void Glimbrush::FollowPointer(engine::Vector3 screenPoint) {
    engine::ParticleSystem* ps = m_ParticlePS.get();
    engine::Camera* camera = engine::Camera::main();
    if (_CanParticle && ps && camera && pixels_->drawMode() != DrawMode::Paster) {
        // The z of 10 is the distance from the camera at which the emitter is placed.
        m_ParticleTra->SetPosition(camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 10}));
        if (!ps->isPlaying()) ps->Play();
        // The rate is renewed by a fresh coroutine per frame, which gives a new random value each
        // time.
        StartCoroutine(IE_ChangeParticleRate(m_ParticleStartRate));
    }
    if (_CanAudio && pixels_->drawMode() != DrawMode::Paster)
        if (engine::AudioSource* source = m_AudioSource.get(); source && source->clip && !source->isPlaying()) source->Play();
}

// Setting the rate to 0 as well as stopping means the next stroke starts without emission until
// its first coroutine has run.
void Glimbrush::StopStroke() {
    if (engine::ParticleSystem* ps = m_ParticlePS.get()) {
        if (ps->isPlaying()) ps->Stop();
        ps->emission.SetRateOverTimeMultiplier(0);
    }
    if (engine::AudioSource* source = m_AudioSource.get(); source && source->isPlaying()) source->Stop();
}

engine::Routine Glimbrush::IE_ChangeParticleRate(float rate) {
    co_yield engine::WaitForEndOfFrame{};
    // Flickers between 0.1 and 1.1 times the authored rate.
    if (engine::ParticleSystem* ps = m_ParticlePS.get())
        ps->emission.SetRateOverTimeMultiplier(rate * (engine::Random::Range(0.0f, 1.0f) + 0.1f));
}

void Glimbrush::Update() {
    if (!pixels_) return;
    // Must come before the pointer step: the spray and scatter tools compare this time with that
    // of their last stamp.
    pixels_->SetTime(engine::Time::time());
    // Every desktop build takes the mouse path; a finger drives the mouse.
    const bool held = engine::Input::GetMouseButton(0);
    const bool pressed = engine::Input::GetMouseButtonDown(0);
    const bool released = engine::Input::GetMouseButtonUp(0);
    const engine::Vector3 screen = engine::Input::mousePosition();
    PaintSample sample;
    // The ray is cast only when its result can matter; the pointer step ignores the sample while
    // paused or when the button is neither held nor newly pressed.
    if (!pixels_->CanPaint() || (!held && !pressed)) sample = {};
    else sample = Sample(screen);
    const GlimbrushPixels::PointerResult result = pixels_->PointerFrame(held, pressed, released, sample);
    if (result.heldOnCanvas) FollowPointer(screen);
    if (result.released) StopStroke();
}

} // namespace cars::paint
