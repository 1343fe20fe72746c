#pragma once
// The level games' screen template, registered as the form "MainGame".

#include "engine/core/GameObject.h"

namespace playroom::content::shapes_content {

engine::GameObject* MainGameTemplate();
engine::GameObject* LoadingTemplate();

} // namespace playroom::content::shapes_content
