#pragma once
// A page button of the page-selection screen. It shows the page's kept preview (what the child
// painted) on its own image and the page's content icon on its first child; the first icon that
// arrives finishes the scene's load. A tap hands the page to the canvas kit and opens the
// painting scene.

#include "engine/content/AssetReference.h"
#include "engine/content/Content.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/PageConfig.h"
#include "engine/render/Texture2D.h"

namespace Coloring::Scripts {

class IconButtonController : public engine::Behaviour {
public:
    engine::coloring::PagePtr Page;
    bool canAddIcon = true;
    engine::ContentHandle spriteIcon;
    // The painting scene.
    engine::AssetReference sceneForLoading;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ButtonClick();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Ref<engine::Texture2D> preview_;
};

} // namespace Coloring::Scripts
