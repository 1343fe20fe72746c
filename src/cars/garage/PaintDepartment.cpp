/*
 * Lets the player paint the car and wash it with a sponge. Choosing a Brush or the Sponge resets
 * the whole tray, marks the chosen tool and sets the mode of the shared Glimbrush canvas. A
 * SpongeTrigger added to the car watches the pointer and reports press, rub and release to the
 * Sponge, which wipes the paint after enough rubbing and then brings the earlier brush back.
 * PaintDepartment::lastBrush and Sponge::brushBeforeSponge carry that choice. The car may appear
 * later than these objects, so coroutines wait for it before attaching anything.
 */
#include "src/cars/garage/PaintDepartment.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourceTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/AlphaOutline.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/garage/HeroHeadAnimation.h"
#include "src/cars/garage/ColorButtons.h"

namespace cars::garage {

using engine::GameObject;

// ---- PaintDepartment ----

void PaintDepartment::Awake() {
    // The check for a kept car has to stay in Awake: GarageController builds a new car in Start,
    // and after that the two cases look the same.
    instance = this;
    // A car alive before this garage's car is built is the one kept from the last visit.
    keptCar_ = static_cast<bool>(core::CarView::instance);
}

void PaintDepartment::Start() { StartCoroutine(AttachToCar()); }

// Waits for both the car and its main texture, but for 600 frames at most, about ten seconds at 60
// frames per second. If the car or the surface is missing then, it ends without attaching
// anything.
engine::Routine PaintDepartment::AttachToCar() {
    for (int frame = 0; frame < 600 && !(core::CarView::instance && core::CarView::mainTexture); ++frame)
        co_yield engine::WaitForNextFrame{};
    core::CarView* car = core::CarView::instance.get();
    GameObject* surface = paintCarMesh.get();
    if (!car || !surface) co_return;
    // GarageController may have attached the surface already, so it is moved only if its parent is
    // a different one.
    if (surface->transform()->parent() != car->transform()) surface->transform()->SetParent(car->transform(), true);
    surface->transform()->SetLocalPosition({0, 0, -0.05f});
    surface->transform()->SetLocalEulerAngles({0, 0, 0});
    // Decides what a finished wash does: a kept car gets its first loaded texture back, a new one
    // has the canvas cleared.
    if (Sponge* sponge = Sponge::instance.get()) sponge->resetTexture = keptCar_;
    SetPaintTexture(core::CarView::mainTexture.get());
    ShapeBodyFromSprite(car);
}

// Gives the car's collider a shape if it has none, since the sponge finds the car through its
// colliders. The saved driving outline comes first; without one, the outline is traced from the
// sprite's alpha. A collider that already has points is left alone, so repeated calls are cheap.
void ShapeBodyFromSprite(core::CarView* car) {
    auto* collider = car ? car->GetComponent<engine::PolygonCollider2D>() : nullptr;
    auto* renderer = car ? car->GetComponent<engine::SpriteRenderer>() : nullptr;
    engine::Sprite* sprite = renderer ? renderer->sprite() : nullptr;
    auto* texture = sprite ? dynamic_cast<engine::Texture2D*>(sprite->texture()) : nullptr;
    // A null car leaves the collider null, so this return also covers the use of car below.
    if (!collider || collider->GetTotalPointCount() > 0) return;
    if (!car->carColliderPoints.empty()) {
        collider->SetPoints(car->carColliderPoints); // the outline the car drives with
        return;
    }
    if (!texture) return;
    const engine::Rect rect = sprite->textureRect();
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    const std::vector<engine::Color32> pixels = texture->GetPixels32();
    // Starts fully transparent, so sprite pixels that fall outside the texture data count as
    // empty.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps a pixel of the sprite to its place in the whole texture. With the rect at (10,
            // 20) and a texture 256 wide, x 3 and y 2 give 22 * 256 + 13 = 5645.
            const std::size_t at = static_cast<std::size_t>(y + static_cast<int>(rect.y)) * static_cast<std::size_t>(texture->width()) +
                                   static_cast<std::size_t>(x + static_cast<int>(rect.x));
            if (at < pixels.size()) alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = pixels[at].a;
        }
    const auto outlines = engine::TraceAlphaOutlines(alpha, w, h, 2.0f);
    const engine::Vector2 pivot = sprite->pivot();
    const float ppu = sprite->pixelsPerUnit();
    // The path count is set before the loop, which then fills the paths by index.
    collider->SetPathCount(static_cast<int>(outlines.size()));
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        std::vector<engine::Vector2> path;
        // Turns pixels into local units around the pivot: x 150 with a pivot at 100 and 100 pixels
        // per unit becomes 0.5.
        for (engine::Vector2 p : outlines[i]) path.push_back({(p.x - pivot.x) / ppu, (p.y - pivot.y) / ppu});
        collider->SetPath(static_cast<int>(i), std::move(path));
    }
}

void PaintDepartment::OnDestroy() {
    // The surface and the sponge's sensor ride on the kept car; neither belongs on a track.
    if (GameObject* surface = paintCarMesh.get()) engine::Object::Destroy(surface);
    // The kept car outlives this scene, and each visit adds a new trigger to it, so the old ones
    // are removed here.
    if (core::CarView* car = core::CarView::instance.get())
        for (SpongeTrigger* trigger : car->gameObject()->GetComponents<SpongeTrigger>()) engine::Object::Destroy(trigger);
    // Cleared only if it still points here, so a department that has registered since is not wiped
    // out.
    if (instance.get() == this) instance = nullptr;
}

void PaintDepartment::SetPaintTexture(engine::Texture2D* texture) {
    if (paint::Glimbrush* canvas = glimbrush.get()) canvas->SetPaintTexture(texture);
}

void PaintDepartment::SetActivePaint(bool value) {
    if (!value) ClearParticles();
    if (GameObject* surface = paintCarMesh.get()) surface->SetActive(value);
}

void PaintDepartment::ClearPaintTexture() {
    if (paint::Glimbrush* canvas = glimbrush.get()) canvas->Clear();
}

void PaintDepartment::ClearParticles() {
    if (paint::Glimbrush* canvas = glimbrush.get()) canvas->SetParticle(nullptr);
}

// Runs on each arrival in the department and chooses the last brush again, which also restores the
// canvas mode. After the sponge was chosen lastBrush is null, so no brush is forced on the player.
void PaintDepartment::PrepareCar() {
    if (paint::Glimbrush* canvas = glimbrush.get()) canvas->SetEnabled(true);
    if (Brush* brush = lastBrush.get()) brush->UseBrush(false);
    DepartmentBase::PrepareCar();
}

void PaintDepartment::DeactivateObjects() {
    ClearParticles();
    DepartmentBase::DeactivateObjects();
}

namespace {

void ApplyDriverReactions(bool canPlay) {
    core::HeroAnimation* hero = core::HeroAnimation::instance.get();
    if (!hero) return;
    if (auto* head = hero->gameObject()->GetComponentInChildren<HeroHeadAnimation>(true)) head->canPlayAnimation = canPlay;
}

// Gives the scene half a second, then polls each frame until a driver exists; there is no frame
// limit here.
engine::Routine WaitForDriver(bool canPlay) {
    co_yield engine::WaitForSeconds{0.5f};
    while (!core::HeroAnimation::instance) co_yield engine::WaitForNextFrame{};
    ApplyDriverReactions(canPlay);
}

} // namespace

// Records the setting in the static flag, then applies it at once if a driver exists. Otherwise
// the owner runs a coroutine that applies it later; with no owner only the flag changes.
void SetDriverReactions(engine::Behaviour* owner, bool canPlay) {
    PaintDepartment::driverReactions = canPlay;
    if (core::HeroAnimation::instance) ApplyDriverReactions(canPlay);
    else if (owner) owner->StartCoroutine(WaitForDriver(canPlay));
}

namespace {

// Every tray item under the tray (the item's parent) shows itself as not chosen.
void ResetTray(engine::Transform* item) {
    // An item without a parent serves as its own tray, so it still resets itself.
    engine::Transform* tray = item->parent() ? item->parent() : item;
    for (Brush* b : tray->gameObject()->GetComponentsInChildren<Brush>(true)) b->Reset();
    for (Sponge* s : tray->gameObject()->GetComponentsInChildren<Sponge>(true)) s->Reset();
}

// The tilt of 30 degrees and the highlight colour mark the chosen tool; the Reset methods undo
// both. Missing parts are skipped.
void ShowChosen(engine::Transform* tool, engine::Transform* selection, engine::SpriteRenderer* highlight, engine::Color c) {
    if (tool) tool->SetLocalEulerAngles({0, 0, 30});
    if (selection) selection->SetLocalEulerAngles({0, 0, 30});
    if (highlight) highlight->color = c;
}

engine::Color32 Picked() { return engine::Color32::FromColor(ColorPickElement::PickedColor); }

} // namespace

// ---- Brush ----

void Brush::Awake() {
    _glimbrush = engine::FindObjectOfType<paint::Glimbrush>(true);
    if (engine::SpriteRenderer* s = selection.get()) _selectionTransform = s->transform();
}

void Brush::Start() {
    // These three modes pass _pixels to the canvas in UseBrush, while the others pass the texture
    // or nothing. A new mode that works on pixels has to be added here as well.
    if (drawMode == paint::DrawMode::Rail || drawMode == paint::DrawMode::Sand || drawMode == paint::DrawMode::Pattern)
        if (paint::Glimbrush* canvas = _glimbrush.get()) _pixels = canvas->PreReadTex(brush.get());
}

void Brush::OnPointerClick(engine::PointerEventData&) { UseBrush(false); }

// The tray is reset before this brush is marked, because the reset covers this brush too and would
// undo the mark. It also switches the sponge's trigger off, so rubbing stops washing once a brush
// is chosen.
void Brush::UseBrush(bool) {
    SetDriverReactions(this, canPlayAnimationOfHero);
    ResetTray(transform());
    ShowChosen(tool.get(), _selectionTransform.get(), selection.get(), _active);
    paint::Glimbrush* canvas = _glimbrush.get();
    if (!canvas) return;
    using paint::DrawMode;
    switch (drawMode) {
    case DrawMode::Pencil: canvas->UsePencil(5); break;
    case DrawMode::Brush: canvas->UseBrush(brush.get()); break;
    case DrawMode::Spray:
    case DrawMode::Scatter: canvas->UseSpray(brush.get()); break;
    case DrawMode::ScatterPro: canvas->UseScatter(brush.get()); break;
    case DrawMode::Rail: canvas->UseRail(_pixels, 20); break;
    case DrawMode::Sand: canvas->UseSand(_pixels, 20); break;
    case DrawMode::Pattern: canvas->UsePattern(_pixels, 20); break;
    case DrawMode::Paster: canvas->UsePaster(brush.get(), true); break;
    case DrawMode::Rainbow: canvas->UseRainbow(brush.get()); break;
    }
    canvas->SetColor(Picked());
    if (engine::AudioClip* clip = audioClip.get()) canvas->SetAudio(clip);
    // Remembered for PrepareCar and for the sponge, which returns to this brush after a wash.
    if (PaintDepartment* department = PaintDepartment::instance.get()) department->lastBrush = this;
}

// Resets the look only; the canvas mode and lastBrush stay as they are.
void Brush::Reset() {
    if (engine::Transform* t = tool.get()) t->SetLocalEulerAngles({0, 0, 0});
    if (engine::Transform* t = _selectionTransform.get()) t->SetLocalEulerAngles({0, 0, 0});
    if (engine::SpriteRenderer* s = selection.get()) s->color = _deactive;
}

// ---- SpongeTrigger ----

bool SpongeTrigger::PointerOverCar() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // The colliders under the pointer are compared by game object, so other colliders at the same
    // point do not hide the car.
    const engine::Vector3 p = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll({p.x, p.y}))
        if (c->gameObject() == gameObject()) return true;
    return false;
}

void SpongeTrigger::Update() {
    // Forgetting the press here means that a trigger switched on again needs a new press before it
    // reports rubs.
    if (!_isActive) {
        _pressed = false;
        return;
    }
    if (engine::Input::GetMouseButtonDown(0) && PointerOverCar()) {
        _pressed = true;
        if (OnSpongeStart) OnSpongeStart();
    }
    // A press has to begin on the car. Moving off the car pauses the rubs without ending the
    // press, and the release counts wherever it happens.
    if (_pressed && engine::Input::GetMouseButton(0) && PointerOverCar())
        if (OnSpongeRub) OnSpongeRub();
    if (_pressed && engine::Input::GetMouseButtonUp(0)) {
        _pressed = false;
        if (OnSpongeStop) OnSpongeStop();
    }
}

// ---- Sponge ----

void Sponge::Awake() {
    instance = this;
    if (PaintDepartment* department = PaintDepartment::instance.get()) _glimbrush = department->glimbrush;
    // The sound loops silently from the start; rubbing only raises its volume and stopping fades
    // it out.
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->clip = audioClip;
    source->SetLoop(true);
    source->SetVolume(0);
    source->Play();
    _source = source;
}

void Sponge::Start() { StartCoroutine(AttachToCar()); }

engine::Routine Sponge::AttachToCar() {
    // The car is put on stage by the garage controller, which may start after the tray.
    for (int frame = 0; frame < 600 && !core::CarView::instance; ++frame) co_yield engine::WaitForNextFrame{};
    // The department may not have been awake when Awake asked for it, so the canvas is looked up
    // again.
    if (!_glimbrush)
        if (PaintDepartment* department = PaintDepartment::instance.get()) _glimbrush = department->glimbrush;
    core::CarView* car = core::CarView::instance.get();
    if (!car) co_return;
    auto* trigger = car->gameObject()->AddComponent<SpongeTrigger>();
    // The trigger sits on the car and can outlive this sponge, so its callbacks hold a Ref and
    // check it on each call.
    engine::Ref<Sponge> self(this);
    trigger->OnSpongeStart = [self] {
        if (Sponge* s = self.get()) s->SpongeStart();
    };
    trigger->OnSpongeRub = [self] {
        if (Sponge* s = self.get()) s->SpongeRub();
    };
    trigger->OnSpongeStop = [self] {
        if (Sponge* s = self.get()) s->SpongeStop();
    };
    _spongeTrigger = trigger;
    for (engine::ParticleSystem* foam : {foamOne.get(), foamTwo.get()})
        if (foam) {
            // Both foams take their shape from the car's sprite renderer, so they cover the body
            // and not just the spot under the pointer.
            foam->shape.enabled = true;
            foam->shape.shapeType = engine::ParticleSystemShapeType::SpriteRenderer;
            foam->shape.spriteRenderer = car->GetComponent<engine::SpriteRenderer>();
        }
}

void Sponge::OnDestroy() {
    // The sponge creates the blank texture itself, so it also has to destroy it.
    if (engine::Texture2D* t = blank_.get()) engine::Object::Destroy(t);
    if (instance.get() == this) instance = nullptr;
}

void Sponge::OnPointerClick(engine::PointerEventData&) { UseSponge(false); }

// Order matters: the brush is remembered before lastBrush is cleared at the end, and the tray is
// reset before the sponge is marked and its trigger switched on, since the reset turns both off.
void Sponge::UseSponge(bool) {
    SetDriverReactions(this, canPlayAnimationOfHero);
    PaintDepartment* department = PaintDepartment::instance.get();
    if (department) brushBeforeSponge = department->lastBrush;
    ResetTray(transform());
    ShowChosen(tool.get(), selection ? selection->transform() : nullptr, selection.get(), _active);
    if (paint::Glimbrush* canvas = _glimbrush.get()) {
        // Made on first use and kept for later ones, so choosing the sponge repeatedly does not
        // create more textures.
        if (!blank_) {
            auto* blank = engine::Object::New<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
            blank->name = "Sponge blank";
            blank_ = blank;
        }
        canvas->UsePaster(blank_.get(), false);
    }
    if (SpongeTrigger* trigger = _spongeTrigger.get()) trigger->SetActive(true);
    // The trigger can only find the pointer over the car if the collider has a shape.
    ShapeBodyFromSprite(core::CarView::instance.get());
    if (department) department->lastBrush = nullptr;
}

void Sponge::Reset() {
    if (engine::Transform* t = tool.get()) t->SetLocalEulerAngles({0, 0, 0});
    if (engine::SpriteRenderer* s = selection.get()) {
        s->transform()->SetLocalEulerAngles({0, 0, 0});
        s->color = _deactive;
    }
    if (SpongeTrigger* trigger = _spongeTrigger.get()) trigger->SetActive(false);
}

// Stops reacting to rubs but leaves the sponge marked as chosen in the tray.
void Sponge::DisableTrigger() {
    if (SpongeTrigger* trigger = _spongeTrigger.get()) trigger->SetActive(false);
}

void Sponge::MoveFoamToPointer() {
    engine::ParticleSystem* foam = foamSponge.get();
    engine::Camera* camera = engine::Camera::main();
    if (!foam || !camera) return;
    const engine::Vector3 at = camera->ScreenToWorldPoint(engine::Input::mousePosition());
    // Only x and y follow the pointer; the foam keeps its own depth.
    foam->transform()->SetPosition({at.x, at.y, foam->transform()->position().z});
}

void Sponge::SpongeStart() {
    // Each press starts from zero, so short rubs do not add up to a wash.
    rubElapsed = 0;
    canRub = true;
    MoveFoamToPointer();
    if (engine::AudioSource* s = _source.get(); s && !s->isPlaying()) s->Play();
    if (engine::ParticleSystem* foam = foamSponge.get()) foam->Play();
}

void Sponge::SpongeRub() {
    if (!canRub) return;
    paint::Glimbrush* canvas = _glimbrush.get();
    if (!canvas || !canvas->gameObject()->activeInHierarchy()) SpongeStop();
    MoveFoamToPointer();
    rubElapsed += engine::Time::deltaTime();
    if (engine::AudioSource* s = _source.get()) s->SetVolume(s->volume() + engine::Time::deltaTime());
    // With a rubDuration of 1 and frames of 0.02 s, the wash starts after about 50 frames of
    // rubbing. Time with the pointer off the car does not count.
    if (rubElapsed < rubDuration) return;
    if (engine::ParticleSystem* foam = foamOne.get()) foam->Play();
    if (engine::ParticleSystem* foam = foamTwo.get()) foam->Play();
    engine::Ref<Sponge> self(this);
    engine::tween::DelayedCall(this, clearDelay, [self] {
        if (Sponge* s = self.get()) s->Clear();
    });
    // Half a second after the wipe the earlier brush is chosen again, but only if the player is
    // still in the first department.
    engine::tween::DelayedCall(this, clearDelay + 0.5f, [self] {
        Sponge* s = self.get();
        UIGarage* ui = UIGarage::instance.get();
        if (!s || !ui || ui->currentDepartmentIndex != 0) return;
        if (Brush* brush = s->brushBeforeSponge.get()) brush->UseBrush(false);
    });
    // Keeps further rubs in this press from scheduling a second wipe; the next SpongeStart allows
    // rubbing again.
    canRub = false;
}

// Ends the rub. A wipe that is already scheduled still takes place, and a rub that was too short
// wipes nothing.
void Sponge::SpongeStop() {
    if (engine::AudioSource* s = _source.get()) engine::tween::FadeVolume(s, 0, clearDelay);
    canRub = false;
    if (engine::ParticleSystem* foam = foamSponge.get()) foam->Stop();
}

// Without resetTexture the canvas is simply cleared. With it, the first loaded pixels are copied
// into the existing main texture, so whoever refers to that texture keeps the same object; if
// either texture is missing, nothing changes.
void Sponge::Clear() {
    paint::Glimbrush* canvas = _glimbrush.get();
    if (!resetTexture) {
        if (canvas) canvas->Clear();
        return;
    }
    engine::Texture2D* main = core::CarView::mainTexture.get();
    engine::Texture2D* first = core::CarView::firstLoadTexture.get();
    if (!main || !first) return;
    main->SetPixels32(first->GetPixels32());
    // Apply makes the copied pixels take effect, so it comes before the canvas gets the texture
    // again.
    main->Apply();
    if (PaintDepartment* department = PaintDepartment::instance.get()) department->SetPaintTexture(main);
}

// ---- Clear buttons ----

void ClearByClolor::Start() { m_Glimbrush = engine::FindObjectOfType<paint::Glimbrush>(true); }
void ClearByClolor::OnPointerClick(engine::PointerEventData&) {
    if (paint::Glimbrush* canvas = m_Glimbrush.get()) canvas->Clear(_ClearColor);
}

void ClearByTexture::Start() { m_Glimbrush = engine::FindObjectOfType<paint::Glimbrush>(true); }
// Unlike ClearByClolor, which hands the canvas a colour, this calls the same plain Clear as the
// sponge does on a new car.
void ClearByTexture::OnPointerClick(engine::PointerEventData&) {
    if (paint::Glimbrush* canvas = m_Glimbrush.get()) canvas->Clear();
}

} // namespace cars::garage
