/*
 * Creates UI objects step by step: MakeRect places a rectangle from a Box, MakeImage and MakeText
 * add a graphic to it, and MakeButton puts a button on an image and, if asked, a text over it.
 * Each function returns the component the caller is most likely to adjust next.
 */
#include "content/kit/UiKit.h"

#include "content/kit/Art.h"
#include "engine/text/Localization.h"
#include "engine/ui/CanvasScaler.h"

namespace playroom::content {

engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // Halfway between matching width and matching height; at 2560x1440 both ratios are 2, so the
    // interface is drawn twice as large.
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, const Box& box) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    auto* rect = static_cast<engine::RectTransform*>(go->transform());
    // Both anchors are the same point, which makes the size delta the real size. A box {{0, 1},
    // {80, -80}, {110, 110}} is centred 80 units in from the parent's top left corner and spans 25
    // to 135 on both axes.
    rect->SetAnchorMin(box.anchor);
    rect->SetAnchorMax(box.anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(box.size);
    rect->SetAnchoredPosition(box.position);
    return rect;
}

void Stretch(engine::RectTransform* rect) {
    // With the anchors at opposite corners the size delta is added to the parent's size, so it has
    // to be zero for an exact fit.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

engine::RectTransform* MakeFullRect(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rect = MakeRect(name, parent, {});
    Stretch(rect);
    return rect;
}

engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const Box& box, const std::string& art,
                         engine::Color colour) {
    engine::RectTransform* rect = MakeRect(name, parent, box);
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    if (!art.empty()) image->SetSprite(Art::Sprite(art));
    image->SetColor(colour);
    return image;
}

engine::Text* MakeText(const std::string& name, engine::Transform* parent, const Box& box, const std::string& text,
                       int fontSize, engine::Color colour, engine::TextAnchor anchor) {
    engine::RectTransform* rect = MakeRect(name, parent, box);
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    // The text is tried as a translation key first and shown as it stands when no term is found.
    // The lookup happens once, here, so a later language change does not reach this label by
    // itself.
    std::string translated = engine::Localization::GetTerm(text);
    label->SetText(translated.empty() ? text : translated);
    label->SetFontSize(fontSize);
    label->SetColor(colour);
    label->alignment = anchor;
    // Keeps a label from taking the clicks meant for the button beneath it.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Box& box, const std::string& art,
                           engine::Color colour, std::function<void()> onClick, const std::string& label) {
    engine::Image* image = MakeImage(name, parent, box, art, colour);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    // An empty function is left out, because calling one throws.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    if (!label.empty())
        MakeText("Label", image->transform(), {{0.5f, 0.5f}, {0, 0}, box.size}, label, 30, {1, 1, 1, 1});
    return button;
}

} // namespace playroom::content
