/*
 * Turns colour lines into palette colours and carries a click on a palette entry through to the
 * line setting. The click goes from the entry to its list by id; the list toggles all its entries,
 * the chosen one writes its colour or texture in OnSelected, and only then are the list's
 * listeners called. This relies on Number having given each entry its id and a reference to its
 * list. ChangeColorOnClickController stands apart and writes its colour with no list at all.
 */
#include "src/minigames/coloring/Palettes.h"

#include <cctype>

#include "engine/core/Debug.h"
#include "engine/kits/coloring/PageConfig.h"
#include "engine/ui/Image.h"
#include "src/minigames/coloring/Snaping.h"
#include "src/shell/sounds/SoundController.h"

namespace Coloring::Scripts {

// The view points at static text, so it stays valid after the return. The names are mere labels
// and need not fit the colour: Asparagus holds the pink #FFA1BC.
std::string_view PaletteColorLines() {
    static constexpr std::string_view kLines =
        ".Cayenne { background-color: #F57A91; }\n"
        ".Asparagus { background-color: #FFA1BC; }\n"
        ".Clover { background-color: #FF7CB0; }\n"
        ".Teal { background-color: #FF55AA; }\n"
        ".Midnight { background-color: #F161C6; }\n"
        ".Plum { background-color: #C447A6; }\n"
        ".Tin { background-color: #8F3BA7; }\n"
        ".Nickel { background-color: #BA5ED5; }\n"
        ".Mocha { background-color: #D997FF; }\n"
        ".Fern { background-color: #897EE0; }\n"
        ".Moss { background-color: #457CAF; }\n"
        ".Ocean { background-color: #1DA0DF; }\n"
        ".Eggplant { background-color: #32D2ED; }\n"
        ".Maroon { background-color: #6CE3E3; }\n"
        ".Steel { background-color: #34CCAE; }\n"
        ".Aluminum { background-color: #19A579; }\n"
        ".Marascino { background-color: #0E8255; }\n"
        ".Lemon { background-color: #158711; }\n"
        ".Spring { background-color: #4FC223; }\n"
        ".Turquoise { background-color: #7FC153; }\n"
        ".Blueberry { background-color: #AED059; }\n"
        ".Magenta { background-color: #DCF343; }\n"
        ".Iron { background-color: #FCEC3C; }\n"
        ".Magnesium { background-color: #F7CB4B; }\n"
        ".Lime { background-color: #FA9B4E; }\n"
        ".SeaFoam { background-color: #FA8C30; }\n"
        ".Aqua { background-color: #E86335; }\n"
        ".Grape { background-color: #FD785C; }\n"
        ".Strawberry { background-color: #FF0080; }\n"
        ".Tungsten { background-color: #FF5244; }\n"
        ".Silver { background-color: #CCCCCC; }\n"
        ".Salmon { background-color: #EF3535; }\n"
        ".Banana { background-color: #FFFF66; }\n"
        ".Flora { background-color: #BE202E; }\n"
        ".Ice { background-color: #F4BA8C; }\n"
        ".Orchid { background-color: #BA703C; }\n"
        ".Bubblegum { background-color: #743E13; }\n"
        ".Lead { background-color: #482E1F; }\n"
        ".Mercury { background-color: #DFDFDF; }\n"
        ".Cantaloupe { background-color: #9E9E9E; }\n"
        ".Honeydew { background-color: #585858; }\n"
        ".Spindrift { background-color: #363636; }\n"
        ".Snow { background-color: #F65761; }\n";
    return kLines;
}

// The line ".Cayenne { background-color: #F57A91; }" becomes the name "cayenne" with red 245,
// green 122, blue 145 and full alpha. Colours keep the order of their lines, and a repeated name
// is added again.
std::vector<PaletteColor> ParseColorLines(std::string_view text) {
    std::vector<PaletteColor> colors;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A "\r\n" pair yields an empty piece between its two characters, which the next check
        // drops.
        start = end + 1;
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        const std::size_t hash = line.find('#');
        // Requires the '#' and six characters after it; a line that ends right after the sixth
        // still passes.
        if (space == std::string_view::npos || hash == std::string_view::npos || hash + 7 > line.size()) continue;
        std::string name(line.substr(0, space));
        if (!name.empty() && name[0] == '.') name.erase(0, 1);
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // cast to unsigned first.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string hex(line.substr(hash + 1, 6));
        // std::stoul throws when it finds no digits and otherwise stops at the first bad
        // character, so "12G456" would pass as 0x12 without this check.
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) continue;
        const unsigned long rgb = std::stoul(hex, nullptr, 16);
        // The narrowing casts keep the low byte: 0xF57A91 shifted by 8 is 0xF57A, which leaves
        // 0x7A for green.
        colors.push_back({name, engine::Color32{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                                static_cast<std::uint8_t>(rgb), 255}
                                    .ToColor()});
    }
    return colors;
}

// Called for every entry of the list at each selection. OnSelected comes last and also runs when
// the entry was selected already, so a second click writes the line setting again.
void PaletteEntry::OnToggleChange(bool isSelected) {
    if (engine::GameObject* mark = selected.get()) mark->SetActive(isSelected);
    if (!_rectTransform) _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    engine::RectTransform* rect = _rectTransform.get();
    if (!rect) return;
    // The rest position is taken once, at the first toggle, so the entry must not have been
    // shifted before that. A rest x of 20 gives 12 when selected; since both are fixed values,
    // repeated toggles do not add up.
    if (!isInit) {
        startPosition = rect->anchoredPosition().x;
        endPosition = startPosition - 8;
        isInit = true;
    }
    rect->SetAnchoredPosition({isSelected ? endPosition : startPosition, rect->anchoredPosition().y});
    if (isSelected) OnSelected();
}

// Brings the entry into place in the scroll strip, then selects it through its list. The sound
// does not depend on the selection, so it also plays for an entry without a list.
void PaletteEntry::OnPointerClick(engine::PointerEventData&) {
    if (!_rectTransform) _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (Snaping* snap = parentForSelect.get(); snap && _rectTransform) snap->MoveToObjectByTransform(_rectTransform.get(), 0.3f);
    SelectInList();
    if (SoundController* sounds = SoundController::instance.get()) sounds->PlaySound(tapSound.get(), 1.0f);
}

// Passes only the id; the list then calls OnToggleChange back on this entry and on its neighbours.
void BrushColorToggleController::SelectInList() {
    if (ColorOnSelect* list = colorSelected.get()) list->ShowCurrentColor(colorId);
}

// The colour change is reported even when no line setting is assigned.
void BrushColorToggleController::OnSelected() {
    if (engine::coloring::LineConfig* line = LineConfig.get()) line->color = Color;
    engine::coloring::ColoringKit::Report("ColorChange", {{"ColorName", ColorName}});
}

void ChangeStickerOnClick::SelectInList() {
    // The member of the same name hides the class here, so the type needs its full name.
    if (Coloring::Scripts::SelectStickerOnClick* list = SelectStickerOnClick.get()) list->ShowCurrentObject(stickerId);
}

void ChangeStickerOnClick::OnSelected() {
    if (engine::coloring::LineConfig* line = LineConfig.get()) {
        line->texture = Texture.get();
        // White replaces the colour a brush may have left, which would otherwise stay in the
        // setting together with the new texture.
        line->color = engine::Color::white();
    }
}

// The id is the entry's index among those the list accepted, not among all children, so it can go
// straight to Select and Entry.
void ColorOnSelect::Number(BrushColorToggleController& entry, int id) {
    entry.colorId = id;
    entry.colorSelected = this;
}

void SelectStickerOnClick::Number(ChangeStickerOnClick& entry, int id) {
    entry.stickerId = id;
    entry.SelectStickerOnClick = this;
}

void SelectPatternOnClick::Number(Hestrovi::UI::ChangeLineTextureOnClickController& entry, int id) {
    entry.objectId = id;
    entry.SelectPatternOnClick = this;
}

} // namespace Coloring::Scripts

namespace Hestrovi::UI {

void ChangeLineTextureOnClickController::SelectInList() {
    if (Coloring::Scripts::SelectPatternOnClick* list = SelectPatternOnClick.get()) list->ShowCurrentObject(objectId);
}

// Must write the texture before the listeners run, as PatternToolController::ChangeTexture copies
// it from the line setting onto the tool button.
void ChangeLineTextureOnClickController::OnSelected() {
    if (engine::coloring::LineConfig* line = LineConfig.get()) {
        line->texture = Texture.get();
        line->color = engine::Color::white();
    }
}

// A missing setting is only logged; clicks then do nothing.
void ChangeColorOnClickController::Start() {
    if (!LineConfig) engine::Debug::LogError("LineConfig must be provided", gameObject());
}

// Bypasses the palette lists, so no selection mark moves and no onChangePaints listener hears of
// the new colour.
void ChangeColorOnClickController::OnPointerClick(engine::PointerEventData&) {
    if (engine::coloring::LineConfig* line = LineConfig.get()) line->color = Color;
}

// Without an image on the object the colour stays as it was.
void ChangeColorOnClickController::CopyColorImageComponent() {
    if (auto* image = GetComponent<engine::Image>()) Color = image->color();
}

} // namespace Hestrovi::UI
