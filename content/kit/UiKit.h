#pragma once
// Small builders for the scenes' UI: canvases scaled from 1280x720, rectangles, pictures,
// texts, buttons and popups made of the shell's components.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shell/popups/BasePopup.h"

namespace playroom::content {

struct Box {
    engine::Vector2 anchor{0.5f, 0.5f};  // anchor point in the parent, 0..1
    engine::Vector2 position;            // offset from the anchor, canvas units
    engine::Vector2 size{100, 100};
};

engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, const Box& box);
// Stretched over the whole parent.
engine::RectTransform* MakeFullRect(const std::string& name, engine::Transform* parent);
void Stretch(engine::RectTransform* rect);
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const Box& box, const std::string& art,
                         engine::Color colour = {1, 1, 1, 1});
engine::Text* MakeText(const std::string& name, engine::Transform* parent, const Box& box, const std::string& text,
                       int fontSize, engine::Color colour = {0.2f, 0.2f, 0.3f, 1},
                       engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const Box& box, const std::string& art,
                           engine::Color colour, std::function<void()> onClick, const std::string& label = {});

// A popup over a dimming backdrop: the panel (640x440 by default) is `popup->content`.
template <class T>
T* MakePopup(const std::string& name, engine::Transform* canvas, engine::Vector2 panelSize = {640, 440}) {
    engine::RectTransform* root = MakeFullRect(name, canvas);
    engine::GameObject* go = root->gameObject();
    engine::Image* backdrop = MakeImage("Backdrop", root, {}, "ui/backdrop", {0, 0, 0, 0.6f});
    Stretch(backdrop->rectTransform());
    auto* group = backdrop->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* panel = MakeImage("Panel", root, {{0.5f, 0.5f}, {0, 0}, panelSize}, "ui/panel");
    go->SetActive(false);
    T* popup = go->AddComponent<T>();
    popup->fadeScreen = group;
    popup->content = panel->rectTransform();
    return popup;
}

} // namespace playroom::content
