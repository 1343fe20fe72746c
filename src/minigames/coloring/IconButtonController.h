#pragma once
// A page button of the coloring book's page-selection scene. The scene finishes its own load:
// the first page icon that arrives hides the loading overlay.

#include "engine/content/AssetReference.h"
#include "engine/core/Behaviour.h"

namespace Coloring::Scripts {

class IconButtonController : public engine::Behaviour {
public:
    // The page's icon sprites, by content key.
    engine::AssetReference pageIcon;
    // The page's own painting scene.
    engine::AssetReference pageScene;
    bool isColoringPage = true;
    bool canAddIcon = true;

    void Awake() override;
    void Start() override;
    void OnClick();

    const engine::MethodTable* methodTable() const override;
};

} // namespace Coloring::Scripts
