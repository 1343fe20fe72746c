/*
 * Dresses a page button and opens its page. Start puts a saved preview on the button's own image
 * straight away, then requests the outline icon, which arrives later through a callback. The
 * callback also keeps the load handle and reports to the scene manager. ButtonClick selects the
 * page before it starts the scene load, so the choice is in place when the next scene comes up.
 */
#include "src/minigames/coloring/IconButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/coloring/SelectionPagesController.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "src/shell/sounds/SoundController.h"

namespace Coloring::Scripts {

using engine::coloring::ColoringKit;

void IconButtonController::Awake() {
    // Set in Awake, ahead of the icon requests made in Start.
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->isColoringSceneLoad = true;
}

void IconButtonController::Start() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(this, &IconButtonController::ButtonClick);
    // The click listener is already attached here, so a button without a page still reacts to taps
    // but gets no pictures.
    if (!Page) return;

    engine::PixelBuffer kept;
    // A page with an empty name is never looked up, and without a kept preview the image stays as
    // it was.
    if (!Page->name.empty() && ColoringKit::LoadPreview(Page->uniqueId, kept)) {
        auto* texture = engine::Object::New<engine::Texture2D>(ColoringKit::kIconWidth, ColoringKit::kIconHeight,
                                                               engine::TextureFormat::RGB24);
        texture->CopyPixelsFrom(kept);
        texture->Apply(false, true);
        // Remembered so that OnDestroy can release this texture, which was created at run time.
        preview_ = texture;
        if (auto* image = GetComponent<engine::Image>())
            image->SetSprite(engine::Sprite::Create(texture, {0, 0, static_cast<float>(ColoringKit::kIconWidth),
                                                              static_cast<float>(ColoringKit::kIconHeight)},
                                                    {0.5f, 0.5f}));
    }

    // Without an outline page, permission to add an icon and a valid key, nothing is requested, so
    // this button won't report the scene as loaded.
    if (!Page->isOutline || !canAddIcon || !Page->icon.RuntimeKeyIsValid()) return;
    spriteIcon = engine::Content::LoadAssetAsync<engine::SpriteList>(Page->icon.key);
    // The button may be destroyed before the icon arrives, so the callback holds a Ref and checks
    // it.
    engine::Ref<IconButtonController> self(this);
    spriteIcon->OnCompleted([self](engine::AsyncOperation& op) {
        // Takes shared ownership of the operation, so it can be stored after the callback returns.
        auto loaded = std::static_pointer_cast<engine::ContentOperation>(op.shared_from_this());
        IconButtonController* button = self.get();
        if (button) {
            auto* list = loaded->Result<engine::SpriteList>();
            if (list && !list->sprites.empty() && button->transform()->childCount() > 0)
                if (auto* image = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>())
                    image->SetSprite(list->sprites[0]);
        }
        // Done even if the button is gone or the list is empty: the handle is still kept and the
        // scene load still reported.
        AssetMaster::HandleSprites.push_back(loaded);
        if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->SceneLoadedDone();
    });
}

void IconButtonController::OnDestroy() {
    if (engine::Texture2D* t = preview_.get()) engine::Object::Destroy(t);
}

void IconButtonController::ButtonClick() {
    // Ignores taps while the selection screen has tapping switched off.
    if (!SelectionPagesController::Instance()->canTap) return;
    ColoringKit::SetSelectedPage(Page);
    ColoringKit::Report("SelectPicture", {{"PictureName", Page ? Page->name : std::string()}});
    if (SoundController* sounds = SoundController::instance.get()) sounds->OnDefaultTapSound();
    SelectionPagesController::Instance()->HideSections();
    UserPreferences* prefs = UserPreferences::Instance();
    // Counts each accepted tap, before the painting scene has loaded.
    prefs->SettrackFinishCount(prefs->trackFinishCount() + 1);
    if (GlobalSceneManager* gsm = GlobalSceneManager::instance.get()) gsm->LoadScene(sceneForLoading, nullptr, nullptr, true);
}

const engine::MethodTable* IconButtonController::methodTable() const {
    // Built on the first call and shared by all buttons; it extends the base table so that
    // inherited entries stay reachable.
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("ButtonClick", &IconButtonController::ButtonClick);
    return &table;
}

} // namespace Coloring::Scripts
