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

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    Font* font() const;
    void SetFont(Font* font);

    // Unwrapped width and wrapped height of the text, in canvas units.
    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(UiDrawContext& context) const override;

private:
    TextStyle StyleAt(int pixelSize, bool bold, bool italic, int wrapWidth) const;
    bool UsesRuns() const;
    // Size of the text block in pixels at `scale` pixels per unit; wrapWidth 0 = no wrapping.
    Vector2 MeasureBlock(float scale, int wrapWidth) const;

    std::string text_;
    Ref<Font> font_;
};

} // namespace engine
