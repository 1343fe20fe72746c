#pragma once
// Feedback the menu's buttons share: a highlight on press and a click sound; the pulse of a
// button that asks to be noticed; and the busy dots shown while the app waits.

#include "content/kit/UiKit.h"
#include "engine/ui/Button.h"
#include "src/shell/buttons/ButtonAnimation.h"
#include "src/shell/buttons/ButtonColor.h"
#include "src/shell/sceneloading/Preloader.h"

namespace playroom::content {

// A white highlight over the button while it is pressed (fading after release) and the click
// sound on the scene's sound player.
void AddPressFeedback(engine::Button* button);

// Tints `icon` with its pressed colour while a finger is on the button.
ButtonColor* AddPressColours(engine::Button* button, engine::Image* icon);

// Makes the button pulse in size for as long as it is shown.
ButtonAnimation* AddPulse(engine::Button* button, float delta = 24);

// A row of four dots pulsing in turn, inside `box` of `parent`.
Quentavor::Misc::Preloader* MakePreloader(engine::Transform* parent, const Box& box);

} // namespace playroom::content
