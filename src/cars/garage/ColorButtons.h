#pragma once
// The colour and tool buttons of the paint tray: `ColorPickElement` (a swatch that sets the paint
// colour, tints the tray graphics and shows itself selected), and the simpler `GBColor` and
// `GBBrush` buttons that drive the canvas found in the scene. Each tells its siblings to show
// themselves unchosen.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "src/cars/paint/Glimbrush.h"

namespace engine {
class SpriteRenderer;
class Texture2D;
} // namespace engine

class Sound;

namespace cars::garage {

class PaintElements;

class ColorPickElement : public engine::Behaviour {
public:
    engine::Ref<paint::Glimbrush> m_Glimbrush;
    engine::Ref<engine::SpriteRenderer> selection;
    engine::Ref<engine::SpriteRenderer> colorPick;
    engine::Ref<PaintElements> paintElements;
    // The colour picked last, shared by every swatch and read by the tray's tools.
    static inline engine::Color PickedColor{1, 44 / 255.0f, 45 / 255.0f, 1};
    engine::Ref<Sound> _sound;
    engine::Color _firstOnLoad{1, 44 / 255.0f, 45 / 255.0f, 1};
    engine::Color _active{253 / 255.0f, 1, 118 / 255.0f, 1};
    engine::Color _deactive{61 / 255.0f, 50 / 255.0f, 73 / 255.0f, 1};
    engine::Color _gray{180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 1};
    engine::Color _white{1, 1, 1, 1};

    void Awake() override;
    void Start() override;
    engine::Color SetColor();
    void OnPointerClick(engine::PointerEventData& data) override;
    void Reset(engine::Color colour);
};

class GBBrush : public engine::Behaviour {
public:
    paint::DrawMode _DrawMode = paint::DrawMode::Pencil;
    engine::Ref<engine::Texture2D> _Brush;
    std::vector<std::uint8_t> m_Pixels;
    engine::Ref<paint::Glimbrush> m_Glimbrush;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void Reset(paint::DrawMode tool);
};

class GBColor : public engine::Behaviour {
public:
    engine::Ref<paint::Glimbrush> m_Glimbrush;

    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void Reset(engine::Color colour);

private:
    engine::Color OwnColour() const;
};

} // namespace cars::garage
