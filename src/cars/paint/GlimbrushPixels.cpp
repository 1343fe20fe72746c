/*
 * Holds the painting as a byte buffer in main memory, changes it with brush stamps and copies it
 * to the texture when something has changed. A tool function sets the draw mode and fills the
 * brush block or mask, and the pointer step then stamps at the sampled position and fills gaps
 * between frames with a line of stamps. The stamp functions end in one blend routine, which
 * changes colour but not alpha: a canvas pixel with alpha 0 is closed to paint. Stamps only raise
 * an update flag, so many of them share one upload.
 */
#include "src/cars/paint/GlimbrushPixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/render/PixelBuffer.h"

namespace cars::paint {

namespace {

// Rows lie one after another with four bytes per pixel: pixel (3, 2) in a width of 10 starts at 4
// * 23 = 92. With x = 0 and y = height the result is the byte size of the whole buffer, which is
// how the buffers here are sized.
std::size_t ByteAt(int x, int y, int width) {
    return 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
}

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Alpha is left alone because it carries the brush's shape and softness.
void Recolour(std::vector<std::uint8_t>& block, engine::Color32 c) {
    for (std::size_t i = 0; i + 3 < block.size(); i += 4) {
        block[i] = c.r;
        block[i + 1] = c.g;
        block[i + 2] = c.b;
    }
}

} // namespace

GlimbrushPixels::GlimbrushPixels(engine::Texture2D& paintTexture, engine::Color32 paintColor, int brushSize)
    : _PaintColor(paintColor), _PaintTexture(&paintTexture), _BrushSize(brushSize) {
    ReadPaintTex(paintTexture);
    UsePencil(_PaintColor, _BrushSize);
}

void GlimbrushPixels::SetPaintTexture(engine::Texture2D& texture) {
    _PaintTexture = &texture;
    ReadPaintTex(texture);
}

void GlimbrushPixels::ReadPaintTex(engine::Texture2D& texture) {
    m_PaintTexWidth = texture.width();
    m_PaintTexHeight = texture.height();
    // These bytes are kept when the texture is readable RGBA32; otherwise the buffer is refilled
    // below.
    m_PaintPixels = texture.GetRawTextureData();
    if (texture.format() != engine::TextureFormat::RGBA32 || !texture.isReadable()) {
        // Only an 8-bit RGBA layout mirrors the texture byte for byte; go through colours otherwise.
        m_PaintPixels.assign(ByteAt(0, m_PaintTexHeight, m_PaintTexWidth), 0);
        const auto colours = texture.GetPixels32();
        for (std::size_t i = 0; i < colours.size() && 4 * i + 3 < m_PaintPixels.size(); ++i) {
            m_PaintPixels[4 * i] = colours[i].r;
            m_PaintPixels[4 * i + 1] = colours[i].g;
            m_PaintPixels[4 * i + 2] = colours[i].b;
            m_PaintPixels[4 * i + 3] = colours[i].a;
        }
    }
    // The snapshot that Clear() without a colour takes its colours from. It has to be taken after
    // the conversion above, so both buffers share size and layout.
    m_ClearPixels = m_PaintPixels;
    texture.Apply(false);
}

// Repeats a smaller texture across the canvas and crops a larger one. With a texture 64 pixels
// wide, canvas column 130 reads source column 130 % 64 = 2. An empty texture gives a fully
// transparent result.
std::vector<std::uint8_t> GlimbrushPixels::PreReadTex(const engine::Texture2D& texture) const {
    std::vector<std::uint8_t> out(ByteAt(0, m_PaintTexHeight, m_PaintTexWidth), 0);
    const int tw = texture.width(), th = texture.height();
    if (tw <= 0 || th <= 0) return out;
    const auto source = texture.GetPixels32();
    for (int y = 0; y < m_PaintTexHeight; ++y)
        for (int x = 0; x < m_PaintTexWidth; ++x) {
            const engine::Color32 c = source[static_cast<std::size_t>((y % th) * tw + (x % tw))];
            const std::size_t at = ByteAt(x, y, m_PaintTexWidth);
            out[at] = c.r;
            out[at + 1] = c.g;
            out[at + 2] = c.b;
            out[at + 3] = c.a;
        }
    return out;
}

// Keeps the texture's own size, unlike PreReadTex, because a brush block is positioned by its
// centre and not by canvas pixel.
PixelsData GlimbrushPixels::ReadBrushTex(const engine::Texture2D& texture) {
    PixelsData block;
    block.Width = texture.width();
    block.Height = texture.height();
    block.Pixels.reserve(ByteAt(0, block.Height, block.Width));
    for (const engine::Color32 c : texture.GetPixels32()) block.Pixels.insert(block.Pixels.end(), {c.r, c.g, c.b, c.a});
    return block;
}

namespace {

// memcpy reads the four bytes without the alignment and aliasing problems of a pointer cast.
std::uint32_t Word(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Paintable pixels (alpha not 0) take red, green and blue from `colours` (one word per pixel, or
// the same word for all when `stride` is 0) and keep their alpha; the others stay as they are.
// Whole 32-bit pixels without branches, so the loop vectorises.
template <std::size_t stride>
void ReplaceColours(std::uint8_t* __restrict paint, const std::uint8_t* __restrict colours, std::size_t count) {
    // Building the mask from bytes puts it over the alpha byte on machines of either byte order.
    const std::uint8_t alphaBytes[4] = {0, 0, 0, 0xFF};
    const std::uint32_t alpha = Word(alphaBytes);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t old = Word(paint + 4 * i);
        const std::uint32_t colour = Word(colours + stride * i);
        // For alpha 0 the comparison gives 1, and 0 - 1 sets all bits, so the old pixel is kept
        // whole. Otherwise `keep` covers just the alpha byte, and the other three bytes come from
        // the new colour.
        const std::uint32_t keep = alpha | (0u - static_cast<std::uint32_t>((old & alpha) == 0));
        const std::uint32_t next = (old & keep) | (colour & ~keep);
        std::memcpy(paint + 4 * i, &next, 4);
    }
}

} // namespace

void GlimbrushPixels::Clear(engine::Color32 colour) {
    // The fourth byte has no effect, since ReplaceColours always keeps the canvas's alpha.
    const std::uint8_t rgb[4] = {colour.r, colour.g, colour.b, 0};
    ReplaceColours<0>(m_PaintPixels.data(), rgb, m_PaintPixels.size() / 4);
    m_NeedUpdate = true;
    Upload();
}

// Restores colours, not alpha, so an area closed by SetOutAreaFromTex stays closed and its pixels
// are left as they are.
void GlimbrushPixels::Clear() {
    if (m_ClearPixels.size() == m_PaintPixels.size())
        ReplaceColours<4>(m_PaintPixels.data(), m_ClearPixels.data(), m_PaintPixels.size() / 4);
    m_NeedUpdate = true;
    Upload();
}

void GlimbrushPixels::SetColor(engine::Color32 colour) {
    if (m_DrawMode == DrawMode::Paster) return; // a sticker keeps its own colours
    _PaintColor = colour;
    // The brush block carries the colour that plain stamps paint, so a new colour must be written
    // into it as well.
    Recolour(m_BrushPixels, colour);
}

void GlimbrushPixels::SetColor(engine::Color32 mainColor, std::vector<engine::Color32> subColors) {
    _PaintColor = mainColor;
    Recolour(m_BrushPixels, mainColor);
    // The scatter tools use this list only while `m_NeedCustomColors` is set.
    m_CustomColors = std::move(subColors);
}

// Closes the area outside the mask's shape by setting canvas alpha to 0. The closed border spreads
// inward from pixel to pixel through places where the mask is transparent, in four diagonal
// sweeps. Opaque mask pixels stop the spread, so a transparent hole fully enclosed by them stays
// paintable.
void GlimbrushPixels::SetOutAreaFromTex(const engine::Texture2D& texture) {
    const int w = m_PaintTexWidth, h = m_PaintTexHeight;
    if (texture.width() != w || texture.height() != h) {
        engine::Debug::LogWarning("The texture's rect must be the same with the paint texture!");
        return;
    }
    const auto mask = texture.GetPixels32();
    auto& paint = m_PaintPixels;
    auto alpha = [&](const std::vector<std::uint8_t>& buffer, int x, int y) { return buffer[ByteAt(x, y, w) + 3]; };
    // The outermost rows and columns are closed whatever the mask holds: they are the seeds for
    // the sweeps, which start one pixel inside and can therefore read neighbours without bounds
    // checks.
    for (int x = 0; x < w; ++x) {
        paint[ByteAt(x, 0, w) + 3] = 0;
        paint[ByteAt(x, h - 1, w) + 3] = 0;
    }
    for (int y = 0; y < h; ++y) {
        paint[ByteAt(0, y, w) + 3] = 0;
        paint[ByteAt(w - 1, y, w) + 3] = 0;
    }
    auto transparent = [&](int x, int y) { return mask[static_cast<std::size_t>(y * w + x)].a == 0; };
    auto sweep = [&](const std::vector<std::uint8_t>& neighbours, bool up, bool leftToRight) {
        // The two neighbours lie on the side the sweep comes from, so they were already handled.
        // Going up and left to right, (1, 1) closes because border pixel (0, 1) is closed, and
        // then (2, 1) closes because of (1, 1) in the same pass.
        const int dx = leftToRight ? -1 : 1, dy = up ? -1 : 1;
        for (int row = 1; row <= h - 2; ++row) {
            const int y = up ? row : h - 1 - row;
            for (int col = 1; col <= w - 2; ++col) {
                const int x = leftToRight ? col : w - 1 - col;
                if (transparent(x, y) && (alpha(neighbours, x + dx, y) == 0 || alpha(neighbours, x, y + dy) == 0))
                    paint[ByteAt(x, y, w) + 3] = 0;
            }
        }
    };
    sweep(paint, true, true);
    sweep(paint, true, false);
    sweep(paint, false, true);
    m_NeedUpdate = true;
    Upload();
    // The last sweep reads the uploaded state, so its own changes do not spread within it.
    const std::vector<std::uint8_t> uploaded = paint;
    sweep(uploaded, false, false);
    // The last sweep's changes reach the texture with the next Upload call, such as the one at the
    // end of PointerFrame.
    m_NeedUpdate = true;
}

// ---- Brush blocks and tools ----

void GlimbrushPixels::SetRoundBrush(int radius, engine::Color32 fill) {
    // A radius of 0 or less gives an empty block, and stamping it changes no pixel.
    radius = std::max(radius, 0);
    m_BrushWidth = m_BrushHeight = 2 * radius;
    m_BrushWidthHalf = m_BrushHeightHalf = radius;
    m_BrushPixels.assign(ByteAt(0, m_BrushHeight, m_BrushWidth), 0);
    // The strict comparison leaves out pixels exactly on the radius. Radius 5 makes a 10 by 10
    // block whose row 0 and column 0 stay transparent, so the disc spans indices 1 to 9 and is
    // centred on index 5, the same value as the half width used for placement.
    for (int i = 0; i < m_BrushHeight; ++i)
        for (int j = 0; j < m_BrushWidth; ++j)
            if ((i - radius) * (i - radius) + (j - radius) * (j - radius) < radius * radius) {
                const std::size_t at = ByteAt(j, i, m_BrushWidth);
                m_BrushPixels[at] = fill.r;
                m_BrushPixels[at + 1] = fill.g;
                m_BrushPixels[at + 2] = fill.b;
                m_BrushPixels[at + 3] = fill.a;
            }
}

void GlimbrushPixels::SetTextureBrush(const PixelsData& brush) {
    m_BrushWidth = brush.Width;
    m_BrushHeight = brush.Height;
    // The half is rounded down: a brush 7 wide covers x - 3 to x + 3, and one 8 wide covers x - 4
    // to x + 3.
    m_BrushWidthHalf = static_cast<int>(brush.Width * 0.5f);
    m_BrushHeightHalf = static_cast<int>(brush.Height * 0.5f);
    m_BrushPixels = brush.Pixels;
    // Guarantees the block holds as many bytes as its size says, because StampBlock indexes by
    // width and height alone. Added pixels are transparent.
    m_BrushPixels.resize(ByteAt(0, m_BrushHeight, m_BrushWidth), 0);
}

void GlimbrushPixels::UsePencil(int size) { UsePencil(_PaintColor, size); }

void GlimbrushPixels::UsePencil(engine::Color32 colour, int size) {
    // The mode is set before SetColor, which does nothing while the mode is Paster.
    m_DrawMode = DrawMode::Pencil;
    _BrushSize = size;
    SetRoundBrush(size, colour);
    SetColor(colour);
}

void GlimbrushPixels::UseBrush(const PixelsData& brush) { UseBrush(brush, _PaintColor); }

void GlimbrushPixels::UseBrush(const PixelsData& brush, engine::Color32 colour) {
    m_DrawMode = DrawMode::Brush;
    // Not the texture's size: this value controls how far the pointer may jump before Line fills
    // the gap, and how densely Line stamps. With 5 it stamps on every third pixel.
    _BrushSize = 5;
    SetTextureBrush(brush);
    SetColor(colour);
}

void GlimbrushPixels::UseRainbow(const PixelsData& brush) {
    m_DrawMode = DrawMode::Rainbow;
    _BrushSize = 5;
    // The colour walk in RainbowStamp starts from the chosen colour each time the tool is
    // selected.
    m_RainbowColor = _PaintColor;
    SetTextureBrush(brush);
    SetColor(_PaintColor);
}

void GlimbrushPixels::UseRainbow(int size) {
    m_DrawMode = DrawMode::Rainbow;
    _BrushSize = 5; // the line spacing of the rainbow stays that of size 5
    m_RainbowColor = _PaintColor;
    SetRoundBrush(size, m_RainbowColor);
    SetColor(m_RainbowColor);
}

void GlimbrushPixels::UseSpray(const PixelsData& brush) { UseSpray(brush, _PaintColor); }

void GlimbrushPixels::UseSpray(const PixelsData& brush, engine::Color32 colour) {
    m_DrawMode = DrawMode::Spray;
    SetTextureBrush(brush);
    SetColor(colour);
}

void GlimbrushPixels::UseScatter(const PixelsData& brush) { UseScatter(brush, _PaintColor); }

void GlimbrushPixels::UseScatter(const PixelsData& brush, engine::Color32 colour) {
    m_DrawMode = DrawMode::Scatter;
    // Both scatter tools share these flags, so each tool function sets them both to drop the state
    // of the tool before.
    m_NeedCustomColors = false;
    m_NeedMultBrushes = false;
    SetTextureBrush(brush);
    SetColor(colour);
}

void GlimbrushPixels::UseScatter(const PixelsData& brush, std::vector<engine::Color32> colours) {
    m_DrawMode = DrawMode::Scatter;
    m_NeedMultBrushes = false;
    m_NeedCustomColors = true;
    // With an empty list ScatterStamp uses its brightness variation instead of picking a colour.
    m_CustomColors = std::move(colours);
    SetTextureBrush(brush); // the texture's own colours stay in the brush
}

// `rotate` and `scale` are strengths of the random variation, not fixed values: 0 turns the
// variation off, while 1 allows about half a turn either way and sizes down to 0.2.
void GlimbrushPixels::UseScatterPro(const PixelsData& brush, engine::Color32 colour, float rotate, float scale) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedCustomColors = false;
    m_NeedMultBrushes = false;
    m_RotateValue = rotate;
    m_ScaleValue = scale;
    SetTextureBrush(brush);
    SetColor(colour);
}

void GlimbrushPixels::UseScatterPro(const PixelsData& brush, std::vector<engine::Color32> colours, float rotate,
                              float scale) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedCustomColors = true;
    m_NeedMultBrushes = false;
    m_RotateValue = rotate;
    m_ScaleValue = scale;
    SetTextureBrush(brush);
    // SetColor stores the list as the custom colours, so it needs no separate assignment.
    SetColor(_PaintColor, std::move(colours));
}

void GlimbrushPixels::UseScatterPro(std::vector<PixelsData> brushes, engine::Color32 colour, float rotate, float scale) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedCustomColors = false;
    m_NeedMultBrushes = true;
    m_RotateValue = rotate;
    m_ScaleValue = scale;
    // The single brush block of the earlier tool is not replaced; ScatterProStamp falls back to it
    // if this list is empty.
    m_MultBrushPixels = std::move(brushes);
    SetColor(colour);
}

void GlimbrushPixels::UseScatterPro(std::vector<PixelsData> brushes, std::vector<engine::Color32> colours, float rotate,
                              float scale) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedCustomColors = true;
    m_NeedMultBrushes = true;
    m_RotateValue = rotate;
    m_ScaleValue = scale;
    m_MultBrushPixels = std::move(brushes);
    SetColor(_PaintColor, std::move(colours));
}

void GlimbrushPixels::UsePaster(const PixelsData& sticker, bool automatic) {
    m_DrawMode = DrawMode::Paster;
    // When set, a press on the canvas stamps the picture; otherwise it is placed only by calling
    // Paster.
    m_AutoPaster = automatic;
    SetTextureBrush(sticker);
}

// Changes the buffer only; the caller uploads afterwards.
void GlimbrushPixels::Paster(const PaintSample& hit) {
    if (m_DrawMode != DrawMode::Paster || hit.hit == PaintSample::Hit::Nothing) return;
    m_UVPos = hit.uv;
    PlainStamp(static_cast<int>(m_UVPos.x), static_cast<int>(m_UVPos.y));
}

// The mask is indexed by canvas position, so it must have the canvas's layout; a short one is
// padded with alpha 0, where nothing is painted. The round brush serves as a stencil, and its
// white colour is never painted because MaskStamp takes colours from elsewhere.
void GlimbrushPixels::UseMask(DrawMode mode, std::vector<std::uint8_t> mask, int size) {
    m_DrawMode = mode;
    _BrushSize = size;
    m_WipePixels = std::move(mask);
    m_WipePixels.resize(ByteAt(0, m_PaintTexHeight, m_PaintTexWidth), 0);
    SetRoundBrush(size, {255, 255, 255, 255});
}

void GlimbrushPixels::UseRail(std::vector<std::uint8_t> mask, int size) { UseMask(DrawMode::Rail, std::move(mask), size); }
void GlimbrushPixels::UseRail(std::vector<std::uint8_t> mask, int size, engine::Color32 colour) {
    // Stored directly, without SetColor, because MaskStamp reads `_PaintColor` and not the brush
    // block.
    _PaintColor = colour;
    UseMask(DrawMode::Rail, std::move(mask), size);
}
void GlimbrushPixels::UseSand(std::vector<std::uint8_t> mask, int size) { UseMask(DrawMode::Sand, std::move(mask), size); }
void GlimbrushPixels::UseSand(std::vector<std::uint8_t> mask, int size, engine::Color32 colour) {
    _PaintColor = colour;
    UseMask(DrawMode::Sand, std::move(mask), size);
}
void GlimbrushPixels::UsePattern(std::vector<std::uint8_t> mask, int size) {
    UseMask(DrawMode::Pattern, std::move(mask), size);
}
void GlimbrushPixels::UsePattern(std::vector<std::uint8_t> mask, int size, engine::Color32 colour) {
    // Pattern strokes take their colour from the mask; this one is kept for a later tool that uses
    // the current colour.
    _PaintColor = colour;
    UseMask(DrawMode::Pattern, std::move(mask), size);
}

// ---- Stamps ----

float GlimbrushPixels::RandomFloat(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * static_cast<float>(random_.NextDouble());
}

// Moves a canvas pixel towards the given colour by the strength times the brush alpha, and leaves
// its alpha unchanged. `at` must be the first byte of a pixel inside the canvas.
void GlimbrushPixels::Blend(std::size_t at, float r, float g, float b, std::uint8_t alpha) {
    if (alpha == 0 || m_PaintPixels[at + 3] == 0) return;
    const float t = std::clamp(m_AlphaStrength * alpha, 0.0f, 1.0f);
    const float target[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        const float old = m_PaintPixels[at + c];
        // From 100 towards 200 with t = 0.25 gives 125. The cast drops the fraction, so going from
        // 100 towards 101 with t = 0.5 stays at 100.
        const float value = std::clamp(old + (target[c] - old) * t, 0.0f, 255.0f);
        m_PaintPixels[at + c] = static_cast<std::uint8_t>(value);
    }
}

// `left` and `bottom` may be negative or reach past the canvas; pixels outside are skipped one by
// one, so a stamp at the edge is cut off and not wrapped to the next row. `factor` scales the
// colour but not the alpha, so it changes brightness and not coverage.
void GlimbrushPixels::StampBlock(const std::uint8_t* block, int bw, int bh, int left, int bottom, float factor) {
    for (int i = 0; i < bh; ++i) {
        const int y = bottom + i;
        if (y < 0 || y >= m_PaintTexHeight) continue;
        for (int k = 0; k < bw; ++k) {
            const int x = left + k;
            if (x < 0 || x >= m_PaintTexWidth) continue;
            const std::uint8_t* s = block + ByteAt(k, i, bw);
            Blend(ByteAt(x, y, m_PaintTexWidth), factor * s[0], factor * s[1], factor * s[2], s[3]);
        }
    }
    m_NeedUpdate = true;
}

void GlimbrushPixels::PlainStamp(int x, int y) {
    StampBlock(m_BrushPixels.data(), m_BrushWidth, m_BrushHeight, x - m_BrushWidthHalf, y - m_BrushHeightHalf, 1.0f);
}

// Each stamp shifts every channel by -5, 0 or 5, so the colour drifts along a stroke. The clamp
// lifts a channel of 0 straight to 50 on the first stamp, which keeps the walk away from black.
void GlimbrushPixels::RainbowStamp(int x, int y) {
    std::uint8_t* channels[3] = {&m_RainbowColor.r, &m_RainbowColor.g, &m_RainbowColor.b};
    for (std::uint8_t* c : channels) *c = static_cast<std::uint8_t>(std::clamp(*c + 5 * RandomInt(-1, 2), 50, 254));
    // SetColor also overwrites `_PaintColor`, so the chosen colour is put back for later tools.
    const engine::Color32 chosen = _PaintColor;
    SetColor(m_RainbowColor);
    _PaintColor = chosen;
    PlainStamp(x, y);
}

// Holds a stamp back only if it is both near the last one and soon after it. With the spray's 50
// pixels and 0.2 seconds, a point 30 pixels away after 0.1 seconds is skipped, while 60 pixels
// away or 0.3 seconds later is enough to draw.
bool GlimbrushPixels::Throttled(int x, int y, float distance, float seconds) const {
    return Distance({static_cast<float>(x), static_cast<float>(y)}, m_LastDrawPos) < distance &&
           now_ - m_LastDrawTime < seconds;
}

void GlimbrushPixels::RecordDraw(int x, int y) {
    m_LastDrawTime = now_;
    // Callers pass the pointer position without the random shift, so the distance check follows
    // the pointer and not the scattered stamps.
    m_LastDrawPos = {static_cast<float>(x), static_cast<float>(y)};
    m_NeedUpdate = true;
}

void GlimbrushPixels::SprayStamp(int x, int y) {
    if (Throttled(x, y, 50, 0.2f)) return;
    // The two draws are separate statements because C++ does not fix the order in which function
    // arguments are evaluated.
    const int dx = RandomInt(-3, 3);
    const int dy = RandomInt(-3, 3);
    PlainStamp(x + dx, y + dy);
    RecordDraw(x, y);
}

void GlimbrushPixels::ScatterStamp(int x, int y) {
    if (Throttled(x, y, 20, 0.15f)) return;
    const int dx = RandomInt(-20, 20);
    const int dy = RandomInt(-20, 20);
    // Without custom colours the brush is varied in brightness, in four steps from 0.775 to 1.
    // With them the block is recoloured in place and painted at full brightness.
    float factor = 1.0f;
    if (m_NeedCustomColors && !m_CustomColors.empty())
        Recolour(m_BrushPixels, m_CustomColors[static_cast<std::size_t>(RandomInt(0, static_cast<int>(m_CustomColors.size())))]);
    else
        factor = 0.7f + 0.075f * static_cast<float>(RandomInt(1, 5));
    StampBlock(m_BrushPixels.data(), m_BrushWidth, m_BrushHeight, x + dx - m_BrushWidthHalf,
               y + dy - m_BrushHeightHalf, factor);
    RecordDraw(x, y);
}

void GlimbrushPixels::ScatterProStamp(int x, int y) {
    if (Throttled(x, y, 20, 0.15f)) return;
    // Works on a copy, so the stored brush is not degraded by turning and scaling it again for
    // each stamp.
    PixelsData source{m_BrushPixels, m_BrushWidth, m_BrushHeight};
    // With an empty list of brushes the brush block stands in.
    if (m_NeedMultBrushes && !m_MultBrushPixels.empty())
        source = m_MultBrushPixels[static_cast<std::size_t>(RandomInt(0, static_cast<int>(m_MultBrushPixels.size())))];
    // A rotate value of 0.5 gives an angle within about a quarter turn either way.
    const float angle = RandomFloat(-3.14f * m_RotateValue, 3.14f * m_RotateValue);
    // A scale value of 0.5 gives a size between 0.6 and 1, so stamps shrink but do not grow.
    const float rate = RandomFloat(1 - 0.8f * m_ScaleValue, 1);
    PixelsData block = ScalePixels(RotatePixels(source, angle), rate);
    const int dx = RandomInt(-20, 20);
    const int dy = RandomInt(-20, 20);
    engine::Color32 colour = _PaintColor;
    if (m_NeedCustomColors && !m_CustomColors.empty())
        colour = m_CustomColors[static_cast<std::size_t>(RandomInt(0, static_cast<int>(m_CustomColors.size())))];
    // Done last, on the finished block, so the painted colour is exact and not mixed by the
    // interpolation in RotatePixels.
    Recolour(block.Pixels, colour);
    // Centred by the block's own size, because turning and scaling have changed it and the stored
    // half sizes no longer fit.
    const int left = static_cast<int>(static_cast<float>(x) - block.Width * 0.5f + static_cast<float>(dx));
    const int bottom = static_cast<int>(static_cast<float>(y) - block.Height * 0.5f + static_cast<float>(dy));
    StampBlock(block.Pixels.data(), block.Width, block.Height, left, bottom, 1.0f);
    RecordDraw(x, y);
}

// The brush alpha only decides which pixels are touched; how strongly they are painted comes from
// the mask's alpha at the same canvas position. Rail paints the current colour, sand shades it by
// the mask, and pattern takes the mask's own colour.
void GlimbrushPixels::MaskStamp(int x, int y) {
    const int left = x - m_BrushWidthHalf, bottom = y - m_BrushHeightHalf;
    for (int i = 0; i < m_BrushHeight; ++i) {
        const int py = bottom + i;
        if (py < 0 || py >= m_PaintTexHeight) continue;
        for (int k = 0; k < m_BrushWidth; ++k) {
            const int px = left + k;
            if (px < 0 || px >= m_PaintTexWidth) continue;
            if (m_BrushPixels[ByteAt(k, i, m_BrushWidth) + 3] == 0) continue;
            const std::size_t at = ByteAt(px, py, m_PaintTexWidth);
            const std::uint8_t* m = &m_WipePixels[at];
            float r = _PaintColor.r, g = _PaintColor.g, b = _PaintColor.b;
            if (m_DrawMode == DrawMode::Sand) {
                // The mask's red channel acts as brightness, with 200 as neutral: a mask value of
                // 100 halves a colour channel of 100 to 50, and values above 200 brighten it up to
                // the limit of 255.
                const float scale = m[0] / 200.0f;
                r = std::trunc(std::clamp(r * scale, 0.0f, 255.0f));
                g = std::trunc(std::clamp(g * scale, 0.0f, 255.0f));
                b = std::trunc(std::clamp(b * scale, 0.0f, 255.0f));
            } else if (m_DrawMode == DrawMode::Pattern) {
                r = m[0];
                g = m[1];
                b = m[2];
            }
            Blend(at, r, g, b, m[3]);
        }
    }
    m_NeedUpdate = true;
}

// Also used by Line, so the spray and scatter throttles apply to the stamps between two pointer
// positions too. In paste mode dragging draws nothing.
void GlimbrushPixels::StampHeld(engine::Vector2 position) {
    const int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    switch (m_DrawMode) {
    case DrawMode::Pencil:
    case DrawMode::Brush: PlainStamp(x, y); break;
    case DrawMode::Spray: SprayStamp(x, y); break;
    case DrawMode::Scatter: ScatterStamp(x, y); break;
    case DrawMode::ScatterPro: ScatterProStamp(x, y); break;
    case DrawMode::Rail:
    case DrawMode::Sand:
    case DrawMode::Pattern: MaskStamp(x, y); break;
    case DrawMode::Rainbow: RainbowStamp(x, y); break;
    case DrawMode::Paster: break;
    }
}

void GlimbrushPixels::StampPressed(engine::Vector2 position) {
    switch (m_DrawMode) {
    // A press goes around the throttle and the random shift, so a quick tap marks the exact spot
    // even just after another stamp.
    case DrawMode::Spray: PlainStamp(static_cast<int>(position.x), static_cast<int>(position.y)); break;
    case DrawMode::Paster:
        if (m_AutoPaster) PlainStamp(static_cast<int>(position.x), static_cast<int>(position.y));
        break;
    default: StampHeld(position); break;
    }
}

// Walks the pixels between two positions with Bresenham's algorithm and stamps at intervals, since
// stamping every pixel with a wide brush would be costly and blend too strongly.
void GlimbrushPixels::Line(engine::Vector2 from, engine::Vector2 to) {
    if (m_DrawMode == DrawMode::Paster) return;
    int x = static_cast<int>(from.x), y = static_cast<int>(from.y);
    const int bx = static_cast<int>(to.x), by = static_cast<int>(to.y);
    const int dx = std::abs(bx - x), dy = std::abs(by - y);
    const int sx = x < bx ? 1 : -1, sy = y < by ? 1 : -1;
    int err = dx - dy;
    int counter = 0;
    for (;;) {
        // Stamps on each (_BrushSize / 2 + 1)th pixel: size 10 stamps on every sixth, and sizes 0
        // and 1 on every one.
        if (++counter > _BrushSize / 2) {
            StampHeld({static_cast<float>(x), static_cast<float>(y)});
            counter = 0;
        }
        // Tested before the step, because the step below moves x and y past the end point.
        const bool atEnd = x == bx && y == by;
        // Both tests use this one value, so that a diagonal move can change x and y in the same
        // round although `err` is altered in between.
        const int e2 = 2 * err;
        if (e2 > -dy) { err -= dy; x += sx; }
        if (e2 < dx) { err += dx; y += sy; }
        if (atEnd) break;
    }
}

// Returns a new block large enough for the turned picture. For each output pixel it looks up the
// matching source position, which leaves no holes as moving source pixels forward would.
PixelsData GlimbrushPixels::RotatePixels(const PixelsData& block, float angle) {
    const int w = block.Width, h = block.Height;
    const float a = static_cast<float>(w - 1), b = static_cast<float>(h - 1);
    const float cs = std::cos(angle), sn = std::sin(angle);
    auto rotate = [&](float x, float y) { return engine::Vector2(x * cs + y * sn, y * cs - x * sn); };
    const engine::Vector2 p0 = rotate(-a / 2, b / 2), p1 = rotate(a / 2, b / 2), p2 = rotate(-a / 2, -b / 2),
                          p3 = rotate(a / 2, -b / 2);
    // The size comes from the two diagonals of the turned rectangle. Corners are measured between
    // pixel centres, so an 11 by 5 block at angle 0 becomes 10 by 4, and a single pixel becomes an
    // empty block.
    const int ow = static_cast<int>(std::ceil(std::max(std::abs(p3.x - p0.x), std::abs(p2.x - p1.x))));
    const int oh = static_cast<int>(std::ceil(std::max(std::abs(p3.y - p0.y), std::abs(p2.y - p1.y))));
    PixelsData out({}, ow, oh);
    out.Pixels.assign(ByteAt(0, oh, ow), 0);
    if (w <= 0 || h <= 0) return out;
    auto at = [&](int x, int y) { return &block.Pixels[ByteAt(x, y, w)]; };
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            // Positions are taken relative to the centre of the output, then shifted to the centre
            // of the source, so the picture turns about its middle.
            const float ox = static_cast<float>(x) - ow / 2.0f, oy = static_cast<float>(y) - oh / 2.0f;
            const float sxf = w / 2.0f + cs * ox + sn * oy;
            const float syf = h / 2.0f + cs * oy - sn * ox;
            // Output corners that the source does not cover stay transparent.
            if (sxf < 0 || syf < 0 || sxf >= static_cast<float>(w) || syf >= static_cast<float>(h)) continue;
            const float fx = sxf - std::floor(sxf), fy = syf - std::floor(syf);
            const int x0 = std::clamp(static_cast<int>(std::floor(sxf)), 0, w - 1);
            // At the far edge the rounded-up column can equal the width; the clamp then uses the
            // last column twice.
            const int x1 = std::clamp(static_cast<int>(std::ceil(sxf)), 0, w - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(syf)), 0, h - 1);
            const int y1 = std::clamp(static_cast<int>(std::ceil(syf)), 0, h - 1);
            std::uint8_t* o = &out.Pixels[ByteAt(x, y, ow)];
            // Weights the four surrounding pixels by closeness, alpha included, which softens the
            // turned edge.
            for (int c = 0; c < 4; ++c)
                o[c] = static_cast<std::uint8_t>((1 - fx) * fy * at(x0, y1)[c] + fx * fy * at(x1, y1)[c] +
                                                 (1 - fx) * (1 - fy) * at(x0, y0)[c] +
                                                 fx * (1 - fy) * at(x1, y0)[c]);
        }
    return out;
}

// Picks one source pixel for each output pixel without mixing. At rate 0.5 a width of 10 becomes 5
// and reads columns 0, 2, 4, 6 and 8.
PixelsData GlimbrushPixels::ScalePixels(const PixelsData& block, float rate) {
    const int w = block.Width, h = block.Height;
    const int ow = static_cast<int>(std::ceil(w * rate)), oh = static_cast<int>(std::ceil(h * rate));
    PixelsData out({}, ow, oh);
    out.Pixels.assign(ByteAt(0, oh, ow), 0);
    if (w <= 0 || h <= 0 || rate <= 0) return out;
    for (int j = 0; j < oh; ++j)
        for (int k = 0; k < ow; ++k) {
            // Rounding up can reach the width itself: with width 3 and rate 0.8, output column 2
            // gives 2.5, rounded to 3, which the clamp brings back to 2.
            const int sx = std::clamp(static_cast<int>(std::ceil(k / rate)), 0, w - 1);
            const int sy = std::clamp(static_cast<int>(std::ceil(j / rate)), 0, h - 1);
            std::copy_n(&block.Pixels[ByteAt(sx, sy, w)], 4, &out.Pixels[ByteAt(k, j, ow)]);
        }
    return out;
}

// ---- Input and upload ----

GlimbrushPixels::PointerResult GlimbrushPixels::PointerFrame(bool held, bool pressed, bool released,
                                                               const PaintSample& sample) {
    // One frame of input. A held pointer stamps first, a new press then resets the stroke, and
    // last a gap to the previous position is filled. While paused, the input is ignored and the
    // result stays empty.
    PointerResult result;
    if (!m_IsPause) {
        result.released = released;
        bool ended = false;
        if (held) {
            if (sample.hit != PaintSample::Hit::Canvas) {
                // Stays set until the held pointer is back on the canvas or for as long as no
                // stroke follows, so the jump across the outside is not joined by a line.
                m_HitOutside = true;
                ended = true;
            } else {
                m_LastUVPos = m_UVPos;
                m_UVPos = sample.uv;
                if (m_HitOutside) {
                    m_LastUVPos = sample.uv; // a stroke that re-enters starts afresh
                    m_HitOutside = false;
                }
                StampHeld(m_UVPos);
                result.heldOnCanvas = true;
            }
        }
        if (!ended && pressed) {
            if (sample.hit == PaintSample::Hit::Nothing) {
                ended = true;
            } else if (sample.hit == PaintSample::Hit::Other) {
                m_HitOutside = true;
                ended = true;
            } else {
                // On the frame of a press the held branch may have kept the end of the previous
                // stroke as the last position. Making both equal prevents a line from there to the
                // new start.
                m_UVPos = m_LastUVPos = sample.uv;
                StampPressed(m_UVPos);
            }
        }
        // Moves no longer than the brush size are covered by the stamp itself: with size 5, a move
        // of 4 pixels draws no line and one of 12 does.
        if (!ended && Distance(m_UVPos, m_LastUVPos) > static_cast<float>(_BrushSize)) {
            Line(m_LastUVPos, m_UVPos);
            // The positions do not change while the button is up, so without this the same line
            // would be drawn again on later frames.
            m_LastUVPos = m_UVPos;
        }
    }
    // Also runs while paused, so changes made outside the pointer step still reach the texture.
    Upload();
    return result;
}

// Does nothing unless a change is pending, so calling it every frame costs little when the canvas
// is idle.
void GlimbrushPixels::Upload() {
    if (!m_NeedUpdate || _PaintTexture == nullptr) return;
    m_NeedUpdate = false;
    auto& target = _PaintTexture->mutablePixels().pixels;
    static_assert(sizeof(engine::Color32) == 4, "Color32 is four bytes: red, green, blue, alpha");
    // The size check guards the copy: it writes as many bytes as the canvas holds, which must
    // match the texture's own buffer exactly.
    if (_PaintTexture->format() == engine::TextureFormat::RGBA32 && target.size() * 4 == m_PaintPixels.size())
        std::memcpy(target.data(), m_PaintPixels.data(), m_PaintPixels.size()); // same layout: one copy
    else
        _PaintTexture->LoadRawTextureData(m_PaintPixels);
    _PaintTexture->Apply(false);
    ++uploads_;
}

} // namespace cars::paint
