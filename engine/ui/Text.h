#pragma once
// UI text: a string drawn with a TrueType font at `fontSize` canvas units, aligned in the
// rectangle, wrapped at its width, with optional rich-text tags (see RichText).

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElementInterfaces.h"

namespace engine {

class Font;
struct TextStyle;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic, public ILayoutElement {
public:
    Text() = default;
    Text(const Text& other) = default;

    // What changes the text's size marks the layout for a rebuild.
    const std::string& text() const { return text_; }
    void SetText(std::string value);

    int fontSize() const { return fontSize_; }
    void SetFontSize(int value) { Set(fontSize_, value); }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value) { Set(lineSpacing_, value); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value) { Set(fontStyle_, value); }
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value) { Set(supportRichText_, value); }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode value) { Set(horizontalOverflow_, value); }
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode value) { Set(verticalOverflow_, value); }
    // Placement inside the rectangle only: the size stays.
    TextAnchor alignment = TextAnchor::UpperLeft;

    Font* font() const;
    void SetFont(Font* font);

    // Unwrapped width and wrapped height of the text, in canvas units.
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(UiDrawContext& context) const override;

    // Truncated text is clipped to its rectangle.
    bool DrawsInsideRect() const override { return verticalOverflow_ == VerticalWrapMode::Truncate; }

private:
    template <class T> void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        MarkLayoutForRebuild();
    }
    TextStyle StyleAt(int pixelSize, bool bold, bool italic, int wrapWidth) const;
    bool UsesRuns() const;
    // Size of the text block in pixels at `scale` pixels per unit; wrapWidth 0 = no wrapping.
    Vector2 MeasureBlock(float scale, int wrapWidth) const;

    std::string text_;
    Ref<Font> font_;
    int fontSize_ = 14;
    float lineSpacing_ = 1.0f;
    FontStyle fontStyle_ = FontStyle::Normal;
    bool supportRichText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

} // namespace engine
