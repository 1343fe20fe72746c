#pragma once
// The first scene the app shows. Until content registers its scenes, the built-in sample scene.

namespace playroom {

void LoadStartScene();

} // namespace playroom
