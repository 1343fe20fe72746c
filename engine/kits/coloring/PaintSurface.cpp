/*
 * Paints strokes and stickers into a layer of straight-alpha pixels and flattens paper, paint and
 * outline into one picture. A stroke runs from BeginStroke through ContinueStroke to EndStroke;
 * its stamps end in StampRound, which hands the area to the history, blends the pixels and widens
 * the dirty rectangle. The history must be recording and told of an area before its pixels change,
 * or undo could not restore them. Stickers and undo or redo first close a stroke still under way,
 * so steps do not mix.
 */
#include "engine/kits/coloring/PaintSurface.h"

#include <algorithm>
#include <cmath>

namespace engine::coloring {

namespace {

// Adding 0.5 makes the truncating cast round to nearest; the clamp comes first, so the top value
// is 255.5, which still becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// A fixed grain per paper pixel, so crayon strokes show the same texture however they are drawn.
float Grain(int x, int y) {
    // Unsigned arithmetic wraps by definition, so the hash depends on the coordinates alone.
    // Remainders 0 to 27 of 100, about 28 percent of the pixels, take only 0.15 of the coverage.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h % 100u) < 28u ? 0.15f : 1.0f;
}

std::uint32_t NextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Opaque result of `src` (straight alpha) over an opaque `dst`.
Color32 OverOpaque(Color32 dst, Color32 src) {
    // The 127 rounds the division by 255 to nearest. Alpha 0 gives back `dst` and alpha 255 gives
    // `src` exactly.
    const unsigned a = src.a, ia = 255u - a;
    return {static_cast<std::uint8_t>((src.r * a + dst.r * ia + 127u) / 255u),
            static_cast<std::uint8_t>((src.g * a + dst.g * ia + 127u) / 255u),
            static_cast<std::uint8_t>((src.b * a + dst.b * ia + 127u) / 255u), 255};
}

} // namespace

void BlendOver(Color32& dst, Color32 src, float coverage) {
    const float a = src.a / 255.0f * coverage;
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        dst = {src.r, src.g, src.b, 255};
        return;
    }
    // Colours are weighted by their share of the resulting alpha, so a transparent pixel's stored
    // colour does not darken the edge. Opaque red at coverage 0.5 over alpha 0 gives keep = 0 and
    // outA = 0.5: the colour stays pure red and the alpha becomes 128.
    const float da = dst.a / 255.0f;
    const float keep = da * (1.0f - a);
    const float outA = a + keep;
    // outA is above zero here, since a is positive and keep is not negative.
    const float inv = 1.0f / outA;
    dst = {ToByte((src.r * a + dst.r * keep) * inv), ToByte((src.g * a + dst.g * keep) * inv),
           ToByte((src.b * a + dst.b * keep) * inv), ToByte(outA * 255.0f)};
}

void PaintSurface::Open(PixelBuffer outline) {
    outline_ = std::move(outline);
    paint_ = PixelBuffer(outline_.width, outline_.height);
    history_.Clear();
    stroking_ = false;
    modified_ = false;
    MarkDirty({0, 0, paint_.width, paint_.height});
}

bool PaintSurface::RestorePaint(const PixelBuffer& paint) {
    if (paint.width != paint_.width || paint.height != paint_.height) return false;
    paint_ = paint;
    // The recorded tiles belong to the replaced layer; undoing with them would paste old pieces
    // into the restored painting.
    history_.Clear();
    stroking_ = false;
    modified_ = false;
    MarkDirty({0, 0, paint_.width, paint_.height});
    return true;
}

void PaintSurface::ClearPaint() {
    paint_.fill({0, 0, 0, 0});
    // The steps go as well, so clearing cannot be undone.
    history_.Clear();
    stroking_ = false;
    modified_ = false;
    MarkDirty({0, 0, paint_.width, paint_.height});
}

// Corners are half open: x1 and y1 lie one past the last pixel. No overlap with the page gives an
// empty rectangle.
PixelRect PaintSurface::Clip(int x0, int y0, int x1, int y1) const {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, paint_.width);
    y1 = std::min(y1, paint_.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void PaintSurface::MarkDirty(const PixelRect& rect) {
    // An empty rectangle must not join the union, as its zero corner would stretch the bounds to
    // the page origin.
    if (rect.empty()) return;
    if (dirty_.empty()) {
        dirty_ = rect;
        return;
    }
    const int x0 = std::min(dirty_.x, rect.x), y0 = std::min(dirty_.y, rect.y);
    const int x1 = std::max(dirty_.x + dirty_.width, rect.x + rect.width);
    const int y1 = std::max(dirty_.y + dirty_.height, rect.y + rect.height);
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PaintSurface::TakeDirtyRect() {
    PixelRect rect = dirty_;
    dirty_ = {};
    return rect;
}

void PaintSurface::BeginStroke(const StrokeStyle& style, Vector2 point) {
    if (stroking_) EndStroke();
    if (paint_.empty()) return;
    // The style is copied but its texture is only pointed to, so the texture must stay alive until
    // the stroke ends.
    style_ = style;
    style_.diameter = std::max(style_.diameter, 1.0f);
    style_.spacing = std::clamp(style_.spacing, 0.05f, 4.0f);
    // StampRound reads the pattern texture without checking it, and takes remainders by its size,
    // so a missing or empty texture is ruled out here.
    if (style_.shape == BrushShape::Pattern && (!style_.texture || style_.texture->empty()))
        style_.shape = BrushShape::Round;
    sprayState_ = 0x9E3779B9u ^ (static_cast<std::uint32_t>(point.x * 13.0f) << 8) ^ static_cast<std::uint32_t>(point.y * 7.0f);
    // Zero is the one state NextRandom cannot leave: shifts and xors of zero stay zero.
    if (sprayState_ == 0) sprayState_ = 1;
    stroking_ = true;
    history_.Begin(paint_);
    last_ = point;
    carried_ = 0.0f;
    // The first stamp makes a tap without a drag leave a mark. It must follow history_.Begin,
    // because Touch ignores calls when no step is recording.
    Stamp(point);
}

void PaintSurface::ContinueStroke(Vector2 point) {
    if (!stroking_) return;
    const Vector2 delta = point - last_;
    const float length = delta.magnitude();
    if (length <= 0.0f) return;
    // At least one pixel apart, which bounds the number of stamps for small brushes.
    const float step = std::max(1.0f, style_.diameter * style_.spacing);
    // The first stamp falls where the spacing left over from the previous segment runs out. With
    // diameter 24 and spacing 0.2 the step is 4.8: a 10 pixel segment with nothing carried stamps
    // at 4.8 and 9.6.
    float at = step - carried_;
    while (at <= length) {
        Stamp(last_ + delta * (at / length));
        at += step;
    }
    // The loop leaves `at` one step past the last stamp, so this is the distance walked since it:
    // 10 - (14.4 - 4.8) = 0.4 in that example, and the next segment stamps after 4.4. A segment
    // too short for a stamp simply adds its length.
    carried_ = length - (at - step);
    last_ = point;
}

bool PaintSurface::EndStroke() {
    if (!stroking_) return false;
    stroking_ = false;
    const bool kept = history_.Commit();
    if (kept) modified_ = true;
    return kept;
}

void PaintSurface::Stamp(Vector2 centre) {
    const float radius = style_.diameter * 0.5f;
    if (style_.shape == BrushShape::Spray) StampSpray(centre, radius);
    else StampRound(centre, radius);
}

void PaintSurface::StampRound(Vector2 centre, float radius) {
    // The box is a pixel wider than the radius on each side, which takes in the soft edge reaching
    // half a pixel beyond it.
    const PixelRect box = Clip(static_cast<int>(std::floor(centre.x - radius - 1)),
                               static_cast<int>(std::floor(centre.y - radius - 1)),
                               static_cast<int>(std::ceil(centre.x + radius + 1)),
                               static_cast<int>(std::ceil(centre.y + radius + 1)));
    if (box.empty()) return;
    history_.Touch(paint_, box);
    const bool crayon = style_.shape == BrushShape::Crayon;
    const bool pattern = style_.shape == BrushShape::Pattern;
    const PixelBuffer* texture = style_.texture;
    // Comparing squared distances saves the square root except in the one pixel wide rim. For
    // radius 12 coverage is full up to 11.5, zero from 12.5 and one half at exactly 12.
    const float outer = (radius + 0.5f) * (radius + 0.5f);
    const float inner = radius > 0.5f ? (radius - 0.5f) * (radius - 0.5f) : 0.0f;
    const Color32 tint = style_.colour;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const float dy = y + 0.5f - centre.y;
        Color32* row = paint_.row(y);
        for (int x = box.x; x < box.x + box.width; ++x) {
            const float dx = x + 0.5f - centre.x;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= outer) continue;
            float coverage = d2 <= inner ? 1.0f : std::clamp(radius + 0.5f - std::sqrt(d2), 0.0f, 1.0f);
            if (crayon) coverage *= Grain(x, y);
            Color32 colour = tint;
            if (pattern) {
                // The texture is indexed by page position, not by stamp, so overlapping stamps
                // line up into one continuous pattern. Clipping keeps x and y from being negative,
                // which the remainder needs.
                const Color32 t = texture->at(x % texture->width, y % texture->height);
                colour = {static_cast<std::uint8_t>(t.r * tint.r / 255), static_cast<std::uint8_t>(t.g * tint.g / 255),
                          static_cast<std::uint8_t>(t.b * tint.b / 255), static_cast<std::uint8_t>(t.a * tint.a / 255)};
            }
            // Stamps blend over what earlier ones left, so a translucent colour builds up where
            // stamps of the same stroke overlap.
            BlendOver(row[x], colour, coverage);
        }
    }
    MarkDirty(box);
}

void PaintSurface::StampSpray(Vector2 centre, float radius) {
    // A radius of 12 gives 7 dots of radius 1; the lower bounds keep small sprays visible.
    const int dots = std::max(3, static_cast<int>(radius * 0.6f));
    const float dot = std::max(1.0f, radius * 0.08f);
    for (int i = 0; i < dots; ++i) {
        const float angle = (NextRandom(sprayState_) % 3600u) * (3.14159265f / 1800.0f);
        // The square root spreads the dots evenly over the disc; a plain random radius would crowd
        // them at the centre.
        const float r = std::sqrt((NextRandom(sprayState_) % 1000u) / 1000.0f) * radius;
        StampRound({centre.x + std::cos(angle) * r, centre.y + std::sin(angle) * r}, dot);
    }
}

bool PaintSurface::PlaceSticker(const PixelBuffer& sticker, Vector2 centre, float width, Color32 tint) {
    if (stroking_) EndStroke();
    if (paint_.empty() || sticker.empty() || width < 1.0f) return false;
    const float height = width * static_cast<float>(sticker.height) / static_cast<float>(sticker.width);
    const float left = centre.x - width * 0.5f, bottom = centre.y - height * 0.5f;
    const PixelRect box = Clip(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(bottom)),
                               static_cast<int>(std::ceil(left + width)), static_cast<int>(std::ceil(bottom + height)));
    // Leaving before history_.Begin means a sticker that misses the page adds no step and keeps
    // the redo branch.
    if (box.empty()) return false;
    history_.Begin(paint_);
    history_.Touch(paint_, box);
    // Sticker pixels per page pixel. A 200x100 sticker placed 50 wide is 25 high, so both scales
    // are 4 and each page pixel takes the one texel under its centre.
    const float sx = sticker.width / width, sy = sticker.height / height;
    for (int y = box.y; y < box.y + box.height; ++y) {
        const int ty = static_cast<int>((y + 0.5f - bottom) * sy);
        if (ty < 0 || ty >= sticker.height) continue;
        const Color32* src = sticker.row(ty);
        Color32* row = paint_.row(y);
        for (int x = box.x; x < box.x + box.width; ++x) {
            const int tx = static_cast<int>((x + 0.5f - left) * sx);
            if (tx < 0 || tx >= sticker.width) continue;
            const Color32 t = src[tx];
            if (t.a == 0) continue;
            BlendOver(row[x],
                      {static_cast<std::uint8_t>(t.r * tint.r / 255), static_cast<std::uint8_t>(t.g * tint.g / 255),
                       static_cast<std::uint8_t>(t.b * tint.b / 255), static_cast<std::uint8_t>(t.a * tint.a / 255)},
                      1.0f);
        }
    }
    MarkDirty(box);
    const bool kept = history_.Commit();
    if (kept) modified_ = true;
    return kept;
}

bool PaintSurface::Undo() {
    // Ending the stroke first makes it the newest step, so undoing in the middle of a drag takes
    // back that stroke.
    if (stroking_) EndStroke();
    PixelRect changed;
    if (!history_.Undo(paint_, &changed)) return false;
    // The bounds cover whole tiles, so the dirty area can be larger than the stroke was.
    MarkDirty(changed);
    modified_ = true;
    return true;
}

bool PaintSurface::Redo() {
    if (stroking_) EndStroke();
    PixelRect changed;
    if (!history_.Redo(paint_, &changed)) return false;
    MarkDirty(changed);
    modified_ = true;
    return true;
}

void PaintSurface::CompositeInto(PixelBuffer& out, Color32 paper) const {
    // A buffer that already has the page's size is reused, so repeated calls need not allocate.
    if (out.width != paint_.width || out.height != paint_.height) out = PixelBuffer(paint_.width, paint_.height);
    // OverOpaque takes its destination as opaque and ignores its alpha, so the paper is forced to
    // be.
    paper.a = 255;
    // One index walks both pictures, which is only valid when their sizes agree.
    const bool hasOutline = outline_.width == paint_.width && outline_.height == paint_.height;
    const std::size_t n = paint_.pixels.size();
    for (std::size_t i = 0; i < n; ++i) {
        Color32 c = OverOpaque(paper, paint_.pixels[i]);
        if (hasOutline) c = OverOpaque(c, outline_.pixels[i]);
        out.pixels[i] = c;
    }
}

PixelBuffer PaintSurface::Composite(Color32 paper) const {
    PixelBuffer out(paint_.width, paint_.height);
    CompositeInto(out, paper);
    return out;
}

} // namespace engine::coloring
