#pragma once
// The menu's popups, built into the menu's popup canvas: the connection and space alerts, the
// download, delete, exit, settings and rate popups, the parental gate and the privacy notice.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "src/shell/menu/DownloadPopup.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "src/shell/popups/SettingsPopup.h"
#include "src/shell/rate/RatePopup.h"

namespace playroom::content {

// One row of the settings list: its object name, the term on it, its colour, and what a tap does.
struct SettingsRow {
    std::string name;
    std::string term;
    engine::Color colour;
    std::function<void(SettingsPopup&)> onTap;
};

// The settings list, top to bottom. A new entry of the settings goes here; the list scrolls when
// the rows outgrow the popup.
std::vector<SettingsRow> SettingsRows();

BasePopup* MakeMessagePopup(const std::string& name, engine::Transform* canvas, const std::string& message);
DownloadPopup* MakeDownloadPopup(engine::Transform* canvas);
ParentGateNumbers* MakeParentGate(engine::Transform* canvas);
ExitPopup* MakeExitPopup(engine::Transform* canvas);
DeletePopup* MakeDeletePopup(engine::Transform* canvas);
SettingsPopup* MakeSettingsPopup(engine::Transform* canvas);
RatePopup* MakeRatePopup(engine::Transform* canvas);
// Over the menu, under the popups (the parental gate comes over it), on its own canvas.
PrivacyPolicyAlert* MakePrivacyNotice();

} // namespace playroom::content
