#pragma once
// The shapes main menu screen's template, registered as the form "MainMenu".

#include "engine/core/GameObject.h"

namespace playroom::content::shapes_content {

engine::GameObject* MainMenuTemplate();

} // namespace playroom::content::shapes_content
