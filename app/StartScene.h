#pragma once
// Registers the app's content and opens its first scene (build index 0).

namespace playroom {

void LoadStartScene();

} // namespace playroom
