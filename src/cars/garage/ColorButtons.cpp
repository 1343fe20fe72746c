/*
 * Handles taps on three kinds of tray button: a tap hands a colour or a drawing tool to the paint
 * canvas and then goes round the neighbouring buttons so that they show themselves unchosen. The
 * neighbours are found through the shared parent, so the tapped button is in that round too and
 * has to come out of it still looking chosen. The swatch does so by highlighting itself after the
 * round, the other two by having their Reset skip a matching tool or colour.
 */
#include "src/cars/garage/ColorButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/garage/PaintDepartment.h"
#include "src/shell/sounds/Sound.h"

namespace cars::garage {

namespace {

// Searching from the parent means the result includes the caller itself. A button without a parent
// searches from its own object instead.
template <class T>
std::vector<T*> Siblings(engine::Component* self) {
    engine::Transform* parent = self->transform()->parent();
    engine::GameObject* root = parent ? parent->gameObject() : self->gameObject();
    return root->GetComponentsInChildren<T>(true);
}

} // namespace

// ---- ColorPickElement ----

void ColorPickElement::Awake() { _sound = GetComponent<Sound>(); }

// Each swatch that starts writes the shared PickedColor, so with several swatches the last one to
// start decides the opening colour.
void ColorPickElement::Start() {
    PickedColor = _firstOnLoad;
    if (PaintDepartment* department = PaintDepartment::instance.get()) m_Glimbrush = department->glimbrush;
    if (paint::Glimbrush* canvas = m_Glimbrush.get()) canvas->SetColor(engine::Color32::FromColor(_firstOnLoad));
}

// Takes the colour from the linked sprite, or the swatch's load colour when none is linked.
// PickedColor is updated even when there is no canvas.
engine::Color ColorPickElement::SetColor() {
    const engine::Color colour = colorPick ? colorPick->color : _firstOnLoad;
    if (paint::Glimbrush* canvas = m_Glimbrush.get()) canvas->SetColor(engine::Color32::FromColor(colour));
    PickedColor = colour;
    return colour;
}

void ColorPickElement::OnPointerClick(engine::PointerEventData&) {
    const engine::Color colour = SetColor();
    if (PaintElements* elements = paintElements.get())
        for (const ColoringObjects& o : elements->objetcs) {
            if (engine::SpriteRenderer* r = o.coloringObject.get()) r->color = colour;
            // A white body would hide a white pattern, so white {1, 1, 1, 1} gives a pattern of
            // 180/255 grey; other colours give a white pattern.
            if (engine::SpriteRenderer* p = o.pattern.get()) p->color = colour == _white ? _gray : _white;
        }
    // This round darkens the tapped swatch as well, so its own highlight must follow; in the other
    // order nothing would look selected.
    for (ColorPickElement* swatch : Siblings<ColorPickElement>(this)) swatch->Reset(colour);
    if (engine::SpriteRenderer* s = selection.get()) s->color = _active;
    if (Sound* sound = _sound.get()) sound->PlaySound();
}

void ColorPickElement::Reset(engine::Color) {
    if (engine::SpriteRenderer* s = selection.get()) s->color = _deactive;
}

// ---- GBBrush ----

void GBBrush::Start() {
    m_Glimbrush = engine::FindObjectOfType<paint::Glimbrush>(true);
    // These three modes work from raw pixels, which are read here once so that a tap can pass
    // m_Pixels straight on. Without a canvas the buffer stays empty.
    if (_DrawMode == paint::DrawMode::Rail || _DrawMode == paint::DrawMode::Sand || _DrawMode == paint::DrawMode::Pattern)
        if (paint::Glimbrush* canvas = m_Glimbrush.get()) m_Pixels = canvas->PreReadTex(_Brush.get());
}

// The tilt and the neighbours' reset happen even when no canvas was found; just the choice of tool
// needs one.
void GBBrush::OnPointerClick(engine::PointerEventData&) {
    transform()->SetLocalEulerAngles({0, 0, 30});
    for (GBBrush* button : Siblings<GBBrush>(this)) button->Reset(_DrawMode);
    paint::Glimbrush* canvas = m_Glimbrush.get();
    if (!canvas) return;
    using paint::DrawMode;
    switch (_DrawMode) {
    case DrawMode::Pencil: canvas->UsePencil(5); break;
    case DrawMode::Brush: canvas->UseBrush(_Brush.get()); break;
    case DrawMode::Spray: canvas->UseSpray(_Brush.get()); break;
    case DrawMode::Scatter: canvas->UseScatter(_Brush.get()); break;
    case DrawMode::ScatterPro: break;
    case DrawMode::Rail: canvas->UseRail(m_Pixels, 20); break;
    case DrawMode::Sand: canvas->UseSand(m_Pixels, 20); break;
    case DrawMode::Pattern: canvas->UsePattern(m_Pixels, 20); break;
    case DrawMode::Paster: canvas->UsePaster(_Brush.get(), true); break;
    case DrawMode::Rainbow: canvas->UseRainbow(_Brush.get()); break;
    }
}

// Compares modes rather than objects, which is what leaves the tapped button tilted at 30 degrees.
void GBBrush::Reset(paint::DrawMode tool) {
    if (tool != _DrawMode) transform()->SetLocalEulerAngles({0, 0, 0});
}

// ---- GBColor ----

engine::Color GBColor::OwnColour() const {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer->color : engine::Color{1, 1, 1, 1};
}

void GBColor::Start() { m_Glimbrush = engine::FindObjectOfType<paint::Glimbrush>(true); }

void GBColor::OnPointerClick(engine::PointerEventData&) {
    const engine::Color colour = OwnColour();
    if (paint::Glimbrush* canvas = m_Glimbrush.get()) canvas->SetColor(engine::Color32::FromColor(colour));
    const engine::Vector3 p = transform()->localPosition();
    // Sets the height outright instead of adding to it, so repeated taps leave the button at -0.8.
    transform()->SetLocalPosition({p.x, -0.8f, 0});
    for (GBColor* button : Siblings<GBColor>(this)) button->Reset(colour);
}

// Matches by the sprite's colour: after a tap on red, a blue button goes back to height 0 while
// the red one stays at -0.8.
void GBColor::Reset(engine::Color colour) {
    if (colour == OwnColour()) return;
    transform()->SetLocalPosition({transform()->localPosition().x, 0, 0});
}

} // namespace cars::garage
