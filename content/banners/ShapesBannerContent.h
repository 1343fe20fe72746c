#pragma once

namespace engine {
class Transform;
}

namespace playroom::content {

// The shapes main menu's banner under `menuRoot`: the manager that downloads the list and the
// pictures, and the view that slides in from the right once they are loaded. A tap asks the
// shapes game's parental gate before the link opens.
void AddShapesBanner(engine::Transform* menuRoot);
// For a screen built as a template: the banner is built under `menuRoot` when a copy of the screen
// wakes, so that each shown screen has its own manager and view wired to each other.
void AddShapesBannerSlot(engine::Transform* menuRoot);

} // namespace playroom::content
