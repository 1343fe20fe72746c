#include "src/minigames/coloring/IconButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteList.h"
#include "engine/ui/Image.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"

namespace Coloring::Scripts {

void IconButtonController::Awake() {
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->isColoringSceneLoad = true;
}

void IconButtonController::Start() {
    if (!isColoringPage || !canAddIcon) return;
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<engine::SpriteList>(pageIcon.key);
    engine::Ref<IconButtonController> self(this);
    handle->OnCompleted([self](engine::AsyncOperation& op) {
        IconButtonController* button = self.get();
        if (!button) return;
        auto loaded = std::static_pointer_cast<engine::ContentOperation>(op.shared_from_this());
        auto* list = loaded->Result<engine::SpriteList>();
        if (list && !list->sprites.empty() && button->transform()->childCount() > 0)
            if (auto* image = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>())
                image->SetSprite(list->sprites[0]);
        AssetMaster::HandleSprites.push_back(loaded);
        if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->SceneLoadedDone();
    });
}

void IconButtonController::OnClick() {
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->LoadScene(pageScene, nullptr, nullptr, true);
}

const engine::MethodTable* IconButtonController::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("OnClick", &IconButtonController::OnClick);
    return &table;
}

} // namespace Coloring::Scripts
