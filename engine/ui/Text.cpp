/*
 * Measures and draws a string through the shared TextCache, along one of two paths. Plain text is
 * a single laid-out block; text with tags is parsed into runs, split into lines and placed run by
 * run. MeasureBlock and Draw both choose the path with UsesRuns and build their styles with
 * StyleAt, and must stay in step, or the preferred size would not match what is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// TextAnchor counts along rows of three, so the remainder is the column and the quotient the row:
// MiddleRight, 5, gives 2 * 0.5 = 1 here and 1 - 1 * 0.5 = 0.5 in VerticalFactor.
float HorizontalFactor(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
float VerticalFactor(TextAnchor a) { return 1.0f - static_cast<int>(a) / 3 * 0.5f; } // 1 top, 0 bottom

TextAlignment LineAlignment(TextAnchor a) {
    switch (static_cast<int>(a) % 3) {
    case 0: return TextAlignment::Left;
    case 1: return TextAlignment::Center;
    default: return TextAlignment::Right;
    }
}

struct RunLine {
    std::vector<TextRun> runs;
};

// Cuts the runs at newlines, each piece keeping its run's style. The result has at least one line,
// and a blank line stays as an entry without runs, so two newlines between two words give three
// lines.
std::vector<RunLine> SplitLines(const std::vector<TextRun>& runs) {
    std::vector<RunLine> lines(1);
    for (const TextRun& r : runs) {
        std::size_t start = 0;
        while (true) {
            std::size_t nl = r.text.find('\n', start);
            TextRun part = r;
            part.text = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.text.empty()) lines.back().runs.push_back(part);
            if (nl == std::string::npos) break;
            lines.emplace_back();
            start = nl + 1;
        }
    }
    return lines;
}

} // namespace

Font* Text::font() const { return font_.get(); }
void Text::SetFont(Font* font) {
    if (font == font_.get()) return;
    font_ = font;
    MarkLayoutForRebuild();
}

void Text::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    MarkLayoutForRebuild();
}

TextStyle Text::StyleAt(int pixelSize, bool bold, bool italic, int wrapWidth) const {
    TextStyle style;
    if (Font* f = font()) style.fontPath = f->path;
    style.pixelSize = std::clamp(pixelSize, 1, 1000); // a content typo must not ask for a giant texture
    style.bold = bold;
    style.italic = italic;
    style.wrapWidth = std::max(0, wrapWidth);
    style.lineSpacing = lineSpacing_;
    style.alignment = LineAlignment(alignment);
    return style;
}

bool Text::UsesRuns() const { return supportRichText_ && RichText::HasTags(text_); }

Vector2 Text::MeasureBlock(float scale, int wrapWidth) const {
    bool bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    TextCache& cache = TextCache::Shared();
    if (!UsesRuns()) {
        // Sizes are rounded to whole pixels: 13 units at a scale of 1.5 make 19.5, which becomes
        // 20.
        TextLayout layout = cache.Layout(text_, StyleAt(static_cast<int>(std::lround(fontSize_ * scale)), bold, italic, wrapWidth));
        return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
    }
    float width = 0, height = 0;
    for (const RunLine& line : SplitLines(RichText::Parse(text_, fontSize_, bold, italic))) {
        // The letter A is measured in the base style so that a line without runs still takes up
        // height. Larger runs can raise the height, smaller ones cannot lower it.
        float w = 0, h = static_cast<float>(cache.Layout("A", StyleAt(static_cast<int>(std::lround(fontSize_ * scale)), bold, italic, 0)).lineHeight);
        for (const TextRun& r : line.runs) {
            TextLayout l = cache.Layout(r.text, StyleAt(static_cast<int>(std::lround(r.size * scale)), r.bold, r.italic, 0));
            w += l.width;
            h = std::max(h, static_cast<float>(l.lineHeight));
        }
        width = std::max(width, w);
        height += h * lineSpacing_;
    }
    return {width, height};
}

float Text::preferredWidth() const { return MeasureBlock(1.0f, 0).x; }

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // The height depends on the rectangle's current width, so the width has to be settled before
    // this is asked; preferredWidth has no such need, as it measures unwrapped.
    int wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap && rt ? static_cast<int>(rt->rect().width) : 0;
    return MeasureBlock(1.0f, wrap).y;
}

void Text::Draw(UiDrawContext& context) const {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty() || !context.list) return;
    Color base = DrawColor(color(), context);
    if (base.a <= 0) return;
    float scale = PixelsPerUnit(context);
    Rect screen = RectTransformUtility::ScreenRect(rt, context.camera);
    int wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap ? static_cast<int>(std::floor(screen.width)) : 0;
    // Width 0 would reach StyleAt as no wrapping, so a box narrower than one pixel stops here
    // rather than spill its text along one line.
    if (wrap <= 0 && horizontalOverflow_ == HorizontalWrapMode::Wrap) return; // a zero-width box shows nothing
    bool bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic;
    bool italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    TextCache& cache = TextCache::Shared();

    bool clip = verticalOverflow_ == VerticalWrapMode::Truncate;
    // No return may come between this push and the pop at the end, or the clip would stay on for
    // later drawing.
    if (clip)
        context.list->PushClipRect({static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)),
                                    static_cast<int>(std::ceil(screen.width)), static_cast<int>(std::ceil(screen.height))});
    float hf = HorizontalFactor(alignment), vf = VerticalFactor(alignment);

    if (!UsesRuns()) {
        const Texture2D* tex = cache.Render(text_, StyleAt(static_cast<int>(std::lround(fontSize_ * scale)), bold, italic, wrap));
        if (tex) {
            float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
            float x = std::round(screen.x + (screen.width - w) * hf);
            float y = std::round(screen.y + (screen.height - h) * vf);
            context.list->AddRect(tex, {x, y, w, h}, {0, 0, 1, 1}, Color32::FromColor(base));
        }
    } else {
        std::vector<RunLine> lines = SplitLines(RichText::Parse(text_, fontSize_, bold, italic));
        // Uses the same scale as the lines below, so the block's height equals the sum of their
        // steps.
        Vector2 block = MeasureBlock(scale, 0);
        // Upper edge of the block, with y growing upwards: a box at 0, 100 high, with a block of
        // 40 in the middle gives 60 * 0.5 + 40 = 70. The lines are then laid downwards from it.
        float top = screen.y + (screen.height - block.y) * vf + block.y;
        int basePixels = static_cast<int>(std::lround(fontSize_ * scale));
        for (const RunLine& line : lines) {
            float lineWidth = 0, lineHeight = static_cast<float>(cache.Layout("A", StyleAt(basePixels, bold, italic, 0)).lineHeight);
            // The line's width must be known before its first run can be placed, hence a measuring
            // pass before the drawing pass; layouts[i] belongs to line.runs[i].
            std::vector<TextLayout> layouts;
            for (const TextRun& r : line.runs) {
                layouts.push_back(cache.Layout(r.text, StyleAt(static_cast<int>(std::lround(r.size * scale)), r.bold, r.italic, 0)));
                lineWidth += layouts.back().width;
                lineHeight = std::max(lineHeight, static_cast<float>(layouts.back().lineHeight));
            }
            float x = std::round(screen.x + (screen.width - lineWidth) * hf);
            float bottom = std::round(top - lineHeight);
            for (std::size_t i = 0; i < line.runs.size(); ++i) {
                const TextRun& r = line.runs[i];
                const Texture2D* tex = cache.Render(r.text, StyleAt(static_cast<int>(std::lround(r.size * scale)), r.bold, r.italic, 0));
                if (tex) {
                    Color c = r.hasColor ? DrawColor(r.color, context) : base;
                    context.list->AddRect(tex, {x, bottom, static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                          {0, 0, 1, 1}, Color32::FromColor(c));
                }
                // Advances even when there was no texture to draw, so the following runs keep
                // their places.
                x += layouts[i].width;
            }
            top -= lineHeight * lineSpacing_;
        }
    }
    if (clip) context.list->PopClipRect();
}

} // namespace engine
