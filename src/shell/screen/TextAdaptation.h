#pragma once
// Labels adapted to the language and the store: per-language font sizes (data for the
// content), the store's name in the rate question, and a smaller font for long labels.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

class ScaleTextFont : public engine::Behaviour {
public:
    struct LanguagesForScale {
        std::string languageCode;
        int fontScale = 0; // the font size for that language
        float lineSpacing = 1;
    };

    std::vector<LanguagesForScale> languagesForScale;
    engine::Ref<engine::Text> text;
    int startFontSize = 70;
    float startLineSpacing = 1;
    static constexpr int kMaxFontSize = 300;

    void Awake() override { TakeStartValues(); }
    // Editor reset: the default table of scripts that need larger glyphs.
    void Reset();
    static int FixFontSize(int size) { return size < kMaxFontSize ? size : kMaxFontSize; }

    const engine::MethodTable* methodTable() const override;

private:
    void TakeStartValues();
};

class SwitchTextAppStore : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _text;
    std::string termIOS = "rate_question_like_rate_app_appstore"; // not used
    std::string termAndroid = "rate_question_like_rate_app_googleplay";
    std::string _translatedText;

    void Awake() override { Refresh(); }
    void Start() override { Refresh(); }
    void OnEnable() override { Refresh(); }

private:
    void Refresh();
};

// Per-language fonts and sizes, carried as data.
class LocalizeLabelFont : public engine::Behaviour {
public:
    struct LangText {
        engine::Ref<engine::Font> font;
        int size = 0;
        std::string code; // language code
    };
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Font> defaultFont;
    int defaultSize = 0;
    std::vector<LangText> langTexts;
};

class ResizeText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> text;
    static constexpr size_t kLongLabel = 20;
    static constexpr int kLongLabelFontSize = 38;

    void Start() override;
};
