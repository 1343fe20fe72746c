#pragma once
// The palette lists (colours, patterns, stickers) and their entries. Selecting an entry marks
// it, writes its colour or texture into the line setting and tells the list's listeners.

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/LineConfig.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "src/minigames/coloring/ArrangementObjects.h"
#include "src/minigames/coloring/PaletteTools.h"

namespace Coloring::Scripts {

class Snaping;

// One colour of the palette as a design-time line gives it (".Cayenne { background-color: #F57A91; }").
struct PaletteColor {
    std::string name;  // lower-case
    engine::Color color;
};
// The 43 colour lines of the brushes' palette.
std::string_view PaletteColorLines();
// Lines split on line breaks (empty ones dropped); malformed lines are skipped.
std::vector<PaletteColor> ParseColorLines(std::string_view text);

// What the three kinds of entry share: selection mark, own rect and its rest and selected x.
class PaletteEntry : public engine::Behaviour {
public:
    engine::Ref<Snaping> parentForSelect;
    engine::Ref<engine::coloring::LineConfig> LineConfig;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::AudioClip> tapSound;
    engine::Ref<engine::RectTransform> _rectTransform;
    float startPosition = 0;
    float endPosition = 0;
    bool isInit = false;

    void OnToggleChange(bool isSelected);
    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    virtual int EntryId() const = 0;
    virtual void SelectInList() = 0;
    virtual void OnSelected() = 0;
};

class ColorOnSelect;
class SelectPatternOnClick;
class SelectStickerOnClick;

class BrushColorToggleController : public PaletteEntry {
public:
    std::string ColorName;
    engine::Color Color = engine::Color::white();
    int colorId = 0;
    engine::Ref<ColorOnSelect> colorSelected;

protected:
    int EntryId() const override { return colorId; }
    void SelectInList() override;
    void OnSelected() override;
};

class ChangeStickerOnClick : public PaletteEntry {
public:
    engine::Ref<engine::Texture> Texture;
    int stickerId = 0;
    engine::Ref<Coloring::Scripts::SelectStickerOnClick> SelectStickerOnClick;

protected:
    int EntryId() const override { return stickerId; }
    void SelectInList() override;
    void OnSelected() override;
};

// The palette lists: entries taken from the arrangement's children at creation and numbered.
template <class T>
class PaintsTool : public TypeOfTools {
public:
    engine::Ref<ArrangementObjects> paintingObjectsContainer;
    engine::CallbackList<> onChangePaints;
    std::vector<engine::Ref<T>> paintsObjects;

    void Awake() override { InitObjects(); }
    void InitObjects();
    // Marks entry `id` (the others unmarked), then tells the listeners.
    void Select(int id) {
        for (int k = 0; k < static_cast<int>(paintsObjects.size()); ++k)
            if (T* entry = paintsObjects[static_cast<size_t>(k)].get()) entry->OnToggleChange(k == id);
        onChangePaints.Invoke();
    }
    T* Entry(int id) const {
        return id >= 0 && id < static_cast<int>(paintsObjects.size()) ? paintsObjects[static_cast<size_t>(id)].get() : nullptr;
    }

protected:
    virtual void Number(T& entry, int id) = 0;
};

class ColorOnSelect : public PaintsTool<BrushColorToggleController> {
public:
    void ShowCurrentColor(int id) { Select(id); }

protected:
    void Number(BrushColorToggleController& entry, int id) override;
};

class SelectStickerOnClick : public PaintsTool<ChangeStickerOnClick> {
public:
    void ShowCurrentObject(int id) { Select(id); }

protected:
    void Number(ChangeStickerOnClick& entry, int id) override;
};

} // namespace Coloring::Scripts

namespace Hestrovi::UI {

class ChangeLineTextureOnClickController : public Coloring::Scripts::PaletteEntry {
public:
    engine::Ref<engine::Texture> Texture;
    int objectId = 0;
    engine::Ref<Coloring::Scripts::SelectPatternOnClick> SelectPatternOnClick;

protected:
    int EntryId() const override { return objectId; }
    void SelectInList() override;
    void OnSelected() override;
};

// A plain colour button that writes its colour into the line setting.
class ChangeColorOnClickController : public engine::Behaviour {
public:
    engine::Ref<engine::coloring::LineConfig> LineConfig;
    engine::Color Color = engine::Color::white();

    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    // Design time: takes the colour of the image on the same object.
    void CopyColorImageComponent();
};

} // namespace Hestrovi::UI

namespace Coloring::Scripts {

class SelectPatternOnClick : public PaintsTool<Hestrovi::UI::ChangeLineTextureOnClickController> {
public:
    void ShowCurrentObject(int id) { Select(id); }

protected:
    void Number(Hestrovi::UI::ChangeLineTextureOnClickController& entry, int id) override;
};

template <class T>
void PaintsTool<T>::InitObjects() {
    paintsObjects.clear();
    ArrangementObjects* container = paintingObjectsContainer.get();
    if (!container) return;
    for (auto& child : container->childs) {
        T* entry = child ? child->template GetComponent<T>() : nullptr;
        if (!entry) continue;
        Number(*entry, static_cast<int>(paintsObjects.size()));
        paintsObjects.emplace_back(entry);
    }
}

} // namespace Coloring::Scripts
