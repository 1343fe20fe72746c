#pragma once
// What the menu scene carries for parents: the account client (one per run), the account popup
// opened from the settings, the notice after a password reset and the marketing banner.

namespace engine {
class Transform;
}
class UIController;
class BasePopup;

namespace playroom::content {

// Builds the account popup on `popupCanvas` and the banner above the menu; the banner asks the
// scene's parental gate (`ui->parentGateNumber`) before it opens a link.
void AddAccountAndBanner(engine::Transform* popupCanvas, UIController* ui);
// Shows the scene's account popup (the settings row calls this); nothing when there is none.
void ShowAccountScreen();
BasePopup* AccountPopup();

} // namespace playroom::content
