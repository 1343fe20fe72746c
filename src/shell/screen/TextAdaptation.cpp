/*
 * Sets label sizes and texts from the label's own start values, a localized term or the label's
 * length.
 */
#include "src/shell/screen/TextAdaptation.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/text/Localization.h"

void ScaleTextFont::TakeStartValues() {
    text = GetComponent<engine::Text>();
    if (engine::Text* t = text.get()) {
        startFontSize = t->fontSize();
        startLineSpacing = t->lineSpacing();
    }
}

void ScaleTextFont::Reset() {
    // The table is derived from the start values, so these are read first.
    TakeStartValues();
    const auto scaled = [this](float factor) {
        // The fraction is cut: 70 * 1.35 = 94.5 gives 94. Results above 300 become 300.
        return FixFontSize(static_cast<int>(static_cast<float>(startFontSize) * factor));
    };
    languagesForScale = {
        {"ko", scaled(1.35f), startLineSpacing},
        {"he", scaled(1.5f), startLineSpacing},
        {"ar", scaled(1.5f), startLineSpacing},
        {"ja", scaled(1.25f), startLineSpacing},
    };
}

const engine::MethodTable* ScaleTextFont::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("Reset", &ScaleTextFont::Reset);
    return &table;
}

void SwitchTextAppStore::Refresh() {
    if (!_text) _text = GetComponent<engine::Text>();
    _translatedText = engine::Localization::GetTerm(termAndroid);
    // A term without a translation shows its own key rather than an empty label.
    if (_translatedText.empty()) _translatedText = termAndroid;
    if (engine::Text* t = _text.get()) t->SetText(_translatedText);
}

namespace {
// Characters, not bytes: labels are UTF-8.
size_t CharacterCount(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts
    // once.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

void ResizeText::Start() {
    engine::Text* t = text.get();
    // A label of exactly 20 characters keeps its size; one of 21 gets size 38.
    if (t && CharacterCount(t->text()) > kLongLabel) t->SetFontSize(kLongLabelFontSize);
}
