#pragma once
// The finger-paint canvas: an RGBA byte buffer mirroring the paint texture pixel for pixel, painted
// on the processor with ten tools and uploaded to the texture at most once per frame.
//
// Buffer layout: 4 bytes per pixel (red, green, blue, alpha), lowest row first; pixel (x, y) starts
// at byte 4 * (y * width + x). Alpha is the paintable mask: painting and clearing never change it,
// and a pixel of alpha 0 keeps its colour.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Texture2D.h"

namespace cars::paint {

enum class DrawMode { Pencil = 0, Brush = 1, Spray = 2, Scatter = 3, ScatterPro = 4, Rail = 5, Sand = 6,
                      Pattern = 7, Paster = 8, Rainbow = 9 };

struct PixelsData {
    std::vector<std::uint8_t> Pixels;
    int Width = 0;
    int Height = 0;
    PixelsData() = default;
    PixelsData(std::vector<std::uint8_t> pixels, int width, int height)
        : Pixels(std::move(pixels)), Width(width), Height(height) {}
};

// What one pointer sample hit: nothing, another object, or the canvas at a position in texture pixels.
struct PaintSample {
    enum class Hit { Nothing, Other, Canvas };
    Hit hit = Hit::Nothing;
    engine::Vector2 uv;
    static PaintSample OnCanvas(float x, float y) { return {Hit::Canvas, {x, y}}; }
};

class GlimbrushPixels {
public:
    // Reads the texture into both buffers and starts with the pencil in `paintColor` at `brushSize`.
    explicit GlimbrushPixels(engine::Texture2D& paintTexture, engine::Color32 paintColor = {255, 0, 0, 255},
                       int brushSize = 5);

    DrawMode drawMode() const { return m_DrawMode; }
    void setDrawMode(DrawMode mode) { if (mode != m_DrawMode) m_DrawMode = mode; }
    bool CanPaint() const { return !m_IsPause; }
    void Pause() { m_IsPause = true; }
    void Resume() { m_IsPause = false; }

    engine::Texture2D& GetPaintTexture() { return *_PaintTexture; }
    // Painting done before is gone; Clear() afterwards restores the new texture.
    void SetPaintTexture(engine::Texture2D& texture);
    // A canvas-sized buffer from the texture, tiled; nothing is stored.
    std::vector<std::uint8_t> PreReadTex(const engine::Texture2D& texture) const;
    // A brush block with the texture's size and 8-bit channels.
    static PixelsData ReadBrushTex(const engine::Texture2D& texture);

    void Clear(engine::Color32 colour);
    void Clear();

    engine::Color32 GetColor() const { return _PaintColor; }
    void SetColor(engine::Color32 colour);
    void SetColor(engine::Color32 mainColor, std::vector<engine::Color32> subColors);

    // Marks the transparent area of a same-sized texture that touches the border as unpaintable.
    void SetOutAreaFromTex(const engine::Texture2D& texture);

    // Tools.
    void UsePencil(int size);
    void UsePencil(engine::Color32 colour, int size);
    void UseBrush(const PixelsData& brush);
    void UseBrush(const PixelsData& brush, engine::Color32 colour);
    void UseRainbow(const PixelsData& brush);
    void UseRainbow(int size);
    void UseSpray(const PixelsData& brush);
    void UseSpray(const PixelsData& brush, engine::Color32 colour);
    void UseScatter(const PixelsData& brush);
    void UseScatter(const PixelsData& brush, engine::Color32 colour);
    void UseScatter(const PixelsData& brush, std::vector<engine::Color32> colours);
    void UseScatterPro(const PixelsData& brush, engine::Color32 colour, float rotate, float scale);
    void UseScatterPro(const PixelsData& brush, std::vector<engine::Color32> colours, float rotate, float scale);
    void UseScatterPro(std::vector<PixelsData> brushes, engine::Color32 colour, float rotate, float scale);
    void UseScatterPro(std::vector<PixelsData> brushes, std::vector<engine::Color32> colours, float rotate,
                       float scale);
    void UsePaster(const PixelsData& sticker, bool automatic);
    // A plain stamp at a hit position, only in the Paster tool (the caller casts the ray).
    void Paster(const PaintSample& hit);
    // The mask overloads take a canvas-sized buffer prepared with PreReadTex and keep it.
    void UseRail(std::vector<std::uint8_t> mask, int size);
    void UseRail(std::vector<std::uint8_t> mask, int size, engine::Color32 colour);
    void UseSand(std::vector<std::uint8_t> mask, int size);
    void UseSand(std::vector<std::uint8_t> mask, int size, engine::Color32 colour);
    void UsePattern(std::vector<std::uint8_t> mask, int size);
    void UsePattern(std::vector<std::uint8_t> mask, int size, engine::Color32 colour);

    // What one pointer frame did, for the particles and the stroke sound around the canvas.
    struct PointerResult {
        bool heldOnCanvas = false; // a held sample reached the canvas
        bool released = false;     // the pointer went up this frame
    };
    // One frame of the pointer: the sample is taken once for the frame; then the upload if dirty.
    PointerResult PointerFrame(bool held, bool pressed, bool released, const PaintSample& sample);
    // Loads the paint buffer into the texture when it changed since the last upload.
    void Upload();

    // The tool's own stamp and line routines, as the input path calls them.
    void StampHeld(engine::Vector2 position);
    void StampPressed(engine::Vector2 position);
    void Line(engine::Vector2 from, engine::Vector2 to);

    static PixelsData RotatePixels(const PixelsData& block, float angle);
    static PixelsData ScalePixels(const PixelsData& block, float rate);

    // Time in seconds for the throttled tools (the caller's clock).
    void SetTime(float seconds) { now_ = seconds; }
    void SeedRandom(int seed) { random_ = engine::SystemRandom(seed); }

    int width() const { return m_PaintTexWidth; }
    int height() const { return m_PaintTexHeight; }
    int brushSize() const { return _BrushSize; }
    const std::vector<std::uint8_t>& paintPixels() const { return m_PaintPixels; }
    const std::vector<std::uint8_t>& clearPixels() const { return m_ClearPixels; }
    const PixelsData brushBlock() const { return {m_BrushPixels, m_BrushWidth, m_BrushHeight}; }
    bool needsUpload() const { return m_NeedUpdate; }
    int uploadCount() const { return uploads_; }

private:
    void ReadPaintTex(engine::Texture2D& texture);
    void SetRoundBrush(int radius, engine::Color32 fill);
    void SetTextureBrush(const PixelsData& brush);
    void Blend(std::size_t at, float r, float g, float b, std::uint8_t alpha);
    void StampBlock(const std::uint8_t* block, int bw, int bh, int left, int bottom, float factor);
    void PlainStamp(int x, int y);
    void RainbowStamp(int x, int y);
    void SprayStamp(int x, int y);
    void ScatterStamp(int x, int y);
    void ScatterProStamp(int x, int y);
    void MaskStamp(int x, int y);
    bool Throttled(int x, int y, float distance, float seconds) const;
    void RecordDraw(int x, int y);
    void UseMask(DrawMode mode, std::vector<std::uint8_t> mask, int size);
    int RandomInt(int minInclusive, int maxExclusive) { return random_.Next(minInclusive, maxExclusive); }
    float RandomFloat(float minInclusive, float maxInclusive);

    DrawMode m_DrawMode = DrawMode::Pencil;
    engine::Color32 _PaintColor{255, 0, 0, 255};
    engine::Texture2D* _PaintTexture = nullptr;
    int _BrushSize = 5;
    float m_AlphaStrength = 0.004f;
    float m_RotateValue = 0;
    float m_ScaleValue = 0;
    int m_PaintTexWidth = 0, m_PaintTexHeight = 0;
    int m_BrushWidth = 0, m_BrushHeight = 0;
    int m_BrushWidthHalf = 0, m_BrushHeightHalf = 0;
    std::vector<std::uint8_t> m_PaintPixels;
    std::vector<std::uint8_t> m_ClearPixels;
    std::vector<std::uint8_t> m_BrushPixels;
    std::vector<std::uint8_t> m_WipePixels;
    std::vector<PixelsData> m_MultBrushPixels;
    engine::Color32 m_RainbowColor{};
    std::vector<engine::Color32> m_CustomColors;
    engine::Vector2 m_UVPos, m_LastUVPos;
    bool m_HitOutside = false;
    bool m_IsPause = false;
    bool m_NeedUpdate = false;
    bool m_NeedCustomColors = false;
    bool m_NeedMultBrushes = false;
    bool m_AutoPaster = true;
    float m_LastDrawTime = 0;
    engine::Vector2 m_LastDrawPos;
    float now_ = 0;
    int uploads_ = 0;
    engine::SystemRandom random_{0};
};

} // namespace cars::paint
