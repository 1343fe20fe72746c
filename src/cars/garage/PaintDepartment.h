#pragma once
// The paint department: the garage's link to the car's paint surface, the tool tray (one `Brush`
// per tool and the washing `Sponge` with its touch sensor on the car), the two clear buttons and
// the tray graphics that take the picked colour.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/cars/garage/Garage.h"
#include "src/cars/paint/Glimbrush.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
class Texture2D;
class Transform;
} // namespace engine

namespace cars::core {
class CarView;
}

namespace cars::garage {

class Brush;

struct ColoringObjects {
    engine::Ref<engine::SpriteRenderer> coloringObject;
    engine::Ref<engine::SpriteRenderer> pattern;
};

// The tray graphics tinted with the picked colour.
class PaintElements : public engine::Behaviour {
public:
    std::vector<ColoringObjects> objetcs;
};

class PaintDepartment : public DepartmentBase {
public:
    static inline engine::Ref<PaintDepartment> instance;
    engine::Ref<Brush> lastBrush;
    engine::Ref<engine::GameObject> paintCarMesh;
    engine::Ref<paint::Glimbrush> glimbrush;
    // Whether the tool at work lets the driver's head react to painting.
    static inline bool driverReactions = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void DeactivateObjects() override;
    void PrepareCar() override;

    void SetPaintTexture(engine::Texture2D* texture);
    // Hides the paint surface (dropping its particles first) or shows it again.
    void SetActivePaint(bool value);
    void ClearPaintTexture();
    void ClearParticles();

private:
    // Lays the surface over the car on stage and gives it the car's paintable texture.
    engine::Routine AttachToCar();
    bool keptCar_ = false;
};

// A body collider left without an outline takes the car's own outline (else the outline of the
// painted body sprite), so the sponge and the sticker drops find the car where it is drawn.
void ShapeBodyFromSprite(core::CarView* car);

// The driver's head may react to painting only with tools that allow it; the driver may still be
// on its way into the car.
void SetDriverReactions(engine::Behaviour* owner, bool canPlay);

class Brush : public engine::Behaviour {
public:
    paint::DrawMode drawMode = paint::DrawMode::Pencil;
    bool canPlayAnimationOfHero = true;
    engine::Ref<engine::Texture2D> brush;
    std::string paintToolName;
    engine::Ref<engine::AudioClip> audioClip;
    std::vector<std::uint8_t> _pixels;
    engine::Ref<paint::Glimbrush> _glimbrush;
    engine::Ref<engine::SpriteRenderer> selection;
    engine::Ref<engine::Transform> tool;
    engine::Color _active{253 / 255.0f, 1, 118 / 255.0f, 1};
    engine::Color _deactive{81 / 255.0f, 77 / 255.0f, 141 / 255.0f, 1};
    engine::Ref<engine::Transform> _selectionTransform;

    void Awake() override;
    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void UseBrush(bool sendAnalyticsEvent = false);
    void Reset();
};

// Reports presses on the car's collider: a start, a rub per frame over it, and the end.
class SpongeTrigger : public engine::Behaviour {
public:
    std::function<void()> OnSpongeStart, OnSpongeRub, OnSpongeStop;
    bool _isActive = false;
    bool isActive() const { return _isActive; }
    void SetActive(bool value) { _isActive = value; }
    void Update() override;

private:
    bool PointerOverCar() const;
    bool _pressed = false;
};

class Sponge : public engine::Behaviour {
public:
    static inline engine::Ref<Sponge> instance;
    bool canPlayAnimationOfHero = true;
    engine::Ref<engine::ParticleSystem> foamSponge;
    float rubDuration = 2;
    engine::Ref<engine::ParticleSystem> foamOne, foamTwo;
    float clearDelay = 0.5f;
    std::string paintToolName;
    engine::Ref<engine::AudioClip> audioClip;
    engine::Ref<engine::SpriteRenderer> selection;
    engine::Ref<engine::Transform> tool;
    engine::Ref<paint::Glimbrush> _glimbrush;
    engine::Ref<SpongeTrigger> _spongeTrigger;
    engine::Color _active{253 / 255.0f, 1, 118 / 255.0f, 1};
    engine::Color _deactive{81 / 255.0f, 77 / 255.0f, 141 / 255.0f, 1};
    bool resetTexture = false;
    engine::Ref<engine::AudioSource> _source;
    bool canRub = false;
    float rubElapsed = 0;
    // The brush active when the sponge was chosen: the wash chooses it again.
    engine::Ref<Brush> brushBeforeSponge;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void UseSponge(bool sendAnalyticsEvent = false);
    void Reset();
    void DisableTrigger();
    void SpongeStart();
    void SpongeRub();
    void SpongeStop();
    void Clear();

private:
    engine::Routine AttachToCar();
    void MoveFoamToPointer();
    engine::Ref<engine::Texture2D> blank_;
};

class ClearByClolor : public engine::Behaviour {
public:
    engine::Color32 _ClearColor{255, 255, 255, 255};
    engine::Ref<paint::Glimbrush> m_Glimbrush;
    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
};

class ClearByTexture : public engine::Behaviour {
public:
    engine::Ref<paint::Glimbrush> m_Glimbrush;
    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
};

} // namespace cars::garage
