/*
 * Joins a banner manager and a banner view under a menu root, either at once or through a slot
 * that does it on waking. The manager's load event calls the view's Show, and a click on the icon
 * goes to the view's OnBannerButton. The parental gate is reached through a static hook on
 * BannerView, so all banners share it and each build sets it again.
 */
#include "content/banners/ShapesBannerContent.h"

#include "content/kit/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "src/banners/ShapesBanner.h"
#include "src/shapes/ui/popups/ParentalGatePopup.h"

namespace playroom::content {

namespace {
class ShapesBannerSlot : public engine::Behaviour {
public:
    void Awake() override {
        if (built_) return;
        // Set before building, so a repeated Awake on this object adds no second banner.
        built_ = true;
        if (engine::Transform* parent = transform()->parent()) AddShapesBanner(parent);
    }

private:
    bool built_ = false;
};
} // namespace

void AddShapesBannerSlot(engine::Transform* menuRoot) {
    engine::GameObject::Create("BannerSlot", menuRoot)->AddComponent<ShapesBannerSlot>();
}

void AddShapesBanner(engine::Transform* menuRoot) {
    using Game::Shapes::Banner::BannerManager;
    using Game::Shapes::Banner::BannerView;
    BannerView::sAskParentalGate = [](std::function<void()> granted) {
        // If the gate popup cannot be shown, `granted` is dropped without being called and the
        // action behind it does not run.
        if (auto* gate = Game::Shapes::PopupForm::Show<Game::Shapes::ParentalGatePopup>("ParentalGate"))
            gate->OnAccessGrantedAction(std::move(granted));
    };
    auto* manager = engine::GameObject::Create("BannerManager", menuRoot)->AddComponent<BannerManager>();

    engine::RectTransform* rect = MakeRect("BannerView", menuRoot, {{1, 0}, {-230, 90}, {400, 120}});
    engine::GameObject* object = rect->gameObject();
    engine::RectTransform* iconRect = MakeRect("Icon", rect, {{0.5f, 0.5f}, {0, 0}, {400, 120}});
    auto* icon = iconRect->gameObject()->AddComponent<engine::RawImage>();
    auto* view = object->AddComponent<BannerView>();
    view->mIconImage = icon;
    view->mBannerManager = manager;
    auto* button = iconRect->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(icon);
    engine::Ref<BannerView> ref(view);
    button->onClick.AddListener([ref] {
        if (BannerView* v = ref.get()) v->OnBannerButton();
    });
    manager->mLoadEvent.Add(view, &BannerView::Show);
}

} // namespace playroom::content
