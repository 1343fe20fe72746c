#pragma once
// The paint surface component: shows the paint texture on a quad it builds itself (100 texture
// pixels per world unit, centred on its object), finds the painted pixel with a 3D ray from the
// main camera against its own mesh collider, and drives the pixel canvas (GlimbrushPixels) with
// the mouse, a finger following the mouse. Around the strokes it moves a particle emitter under
// the finger and loops a stroke sound; both default per tool to the "Glim Brush/..." content.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "src/cars/paint/GlimbrushPixels.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

namespace cars::paint {

class Glimbrush : public engine::Behaviour {
public:
    engine::Color32 _PaintColor{255, 0, 0, 255};
    engine::Ref<engine::Texture2D> _PaintTexture;
    bool _CanParticle = true;
    bool _CanAudio = true;
    int _BrushSize = 5;

    engine::Ref<engine::GameObject> m_ParticleGO;
    engine::Ref<engine::Transform> m_ParticleTra;
    engine::Ref<engine::ParticleSystem> m_ParticlePS;
    float m_ParticleStartRate = 0;
    engine::Ref<engine::GameObject> m_AudioGO;
    engine::Ref<engine::AudioSource> m_AudioSource;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    DrawMode drawMode() const { return pixels_->drawMode(); }
    void SetDrawMode(DrawMode mode) { pixels_->setDrawMode(mode); }
    bool CanPaint() const { return pixels_->CanPaint(); }
    void Pause() { pixels_->Pause(); }
    void Resume() { pixels_->Resume(); }

    // The material with the "Glim Brush" shader and the quad, shared by renderer and collider.
    void CreatePaint();
    engine::Texture2D* GetPaintTexture() const { return _PaintTexture.get(); }
    // Painting done before is gone; Clear() afterwards restores this texture.
    void SetPaintTexture(engine::Texture2D* texture);
    std::vector<std::uint8_t> PreReadTex(const engine::Texture2D* texture) const;
    void Clear();
    void Clear(engine::Color32 colour);
    engine::Color32 GetColor() const { return _PaintColor; }
    // Ignored in the paste tool, so a sticker keeps its own colours.
    void SetColor(engine::Color32 colour);
    void SetColor(engine::Color32 mainColor, std::vector<engine::Color32> subColors);
    // None: the current tool's default emitter, stopped.
    void SetParticle(engine::GameObject* particleTemplate);
    // None: the current tool's default sound.
    void SetAudio(engine::AudioClip* clip);
    void SetOutAreaFromTex(const engine::Texture2D& texture) { pixels_->SetOutAreaFromTex(texture); }

    // Tools; a missing texture leaves the tool unchanged.
    void UsePencil(int size);
    void UsePencil(engine::Color32 colour, int size, engine::GameObject* particle = nullptr, engine::AudioClip* clip = nullptr);
    void UseBrush(const engine::Texture2D* brush);
    void UseBrush(const engine::Texture2D* brush, engine::Color32 colour, engine::GameObject* particle = nullptr,
                  engine::AudioClip* clip = nullptr);
    void UseSpray(const engine::Texture2D* brush);
    void UseSpray(const engine::Texture2D* brush, engine::Color32 colour, engine::GameObject* particle = nullptr,
                  engine::AudioClip* clip = nullptr);
    void UseScatter(const engine::Texture2D* brush, engine::GameObject* particle = nullptr, engine::AudioClip* clip = nullptr);
    void UseRainbow(const engine::Texture2D* brush, engine::GameObject* particle = nullptr, engine::AudioClip* clip = nullptr);
    void UseRail(std::vector<std::uint8_t> mask, int size, engine::GameObject* particle = nullptr,
                 engine::AudioClip* clip = nullptr);
    void UseSand(std::vector<std::uint8_t> mask, int size, engine::GameObject* particle = nullptr,
                 engine::AudioClip* clip = nullptr);
    void UsePattern(std::vector<std::uint8_t> mask, int size, engine::GameObject* particle = nullptr,
                    engine::AudioClip* clip = nullptr);
    void UsePaster(const engine::Texture2D* sticker, bool automatic);
    // Stamps the paste picture where the camera's ray through the world point meets the canvas.
    void Paster(engine::Vector3 worldPosition, float delay = 0);

    // The canvas under a screen point: nothing, another mesh, or a texture position in pixels.
    PaintSample Sample(engine::Vector3 screenPoint) const;

    GlimbrushPixels& pixels() { return *pixels_; }
    const GlimbrushPixels& pixels() const { return *pixels_; }
    engine::Mesh* mesh() const { return mesh_.get(); }

    // The default particle template and clip keys of a tool ("" when it has none).
    static std::string DefaultParticleKey(DrawMode mode);
    static std::string DefaultAudioKey(DrawMode mode);

private:
    void ParticlesAndSound(engine::GameObject* particle, engine::AudioClip* clip);
    void StopStroke();
    void FollowPointer(engine::Vector3 screenPoint);
    engine::Routine IE_ChangeParticleRate(float rate);

    std::unique_ptr<GlimbrushPixels> pixels_;
    engine::Ref<engine::Texture2D> placeholder_;
    engine::Ref<engine::Mesh> mesh_;
    engine::Ref<engine::Material> material_;
};

} // namespace cars::paint
