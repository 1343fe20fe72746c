#pragma once
// The first scene the app shows. Until content registers its scenes, an empty one.

namespace playroom {

void LoadStartScene();

} // namespace playroom
