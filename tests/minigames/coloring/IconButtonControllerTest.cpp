/*
 * Checks the coloring menu's load path from scene request to icon release. The fixture registers
 * five icon assets and two scenes, then builds the managers; the test loads the button scene,
 * steps frames until the overlay is hidden, and loads a second scene to see the icon handles
 * dropped. Progress depends on stepped frames, so the order of steps and checks matters.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteList.h"
#include "engine/ui/Image.h"
#include "src/minigames/coloring/IconButtonController.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/sceneloading/GlobalSceneManager.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class ColoringPages : public engine::test::EngineTest {
protected:
    ColoringPages() {
        engine::Content::RegisterLabel("coloring", false);
        for (int i = 0; i < 5; ++i)
            engine::Content::RegisterAsset("page" + std::to_string(i), "coloring", [this, i]() -> engine::Object* {
                auto* list = engine::Object::New<engine::SpriteList>();
                list->name = "page" + std::to_string(i);
                ++made;
                return list;
            });
        engine::Content::RegisterScene("ColoringPages", "coloring", [](engine::Scene) {
            for (int i = 0; i < 5; ++i) {
                GameObject* button = GameObject::Create("Page" + std::to_string(i));
                // The Image sits on a child named "Icon", not on the button that carries the
                // controller.
                GameObject::Create("Icon", button->transform())->AddComponent<engine::Image>();
                auto* controller = button->AddComponent<Coloring::Scripts::IconButtonController>();
                auto page = std::make_shared<engine::coloring::PageConfig>();
                page->name = "page" + std::to_string(i);
                page->uniqueId = page->name;
                // Must equal a name registered in the constructor: for i = 3, both are "page3".
                page->icon.key = "page" + std::to_string(i);
                controller->Page = page;
            }
        });
        engine::Content::RegisterScene("Menu", "coloring", [](engine::Scene) {});
        GameObject* host = GameObject::Create("Managers");
        // A child of the host, so it can be deactivated while the managers' own object stays
        // active.
        overlay = GameObject::Create("Overlay", host->transform());
        gsm = host->AddComponent<GlobalSceneManager>();
        gsm->loadingScreen = overlay;
        host->AddComponent<AssetMaster>();
    }

    GlobalSceneManager* gsm;
    GameObject* overlay;
    int made = 0;
};

TEST_F(ColoringPages, FirstIconHidesTheOverlayAndIconsAreReleasedAtTheNextLoad) {
    bool onLoaded = false;
    gsm->LoadScene(engine::AssetReference{"ColoringPages"}, nullptr, [&] { onLoaded = true; }, true);
    StepFrame();  // the load is carried out at the end of this frame
    EXPECT_TRUE(gsm->isColoringSceneLoad);
    StepFrames(4);
    EXPECT_FALSE(onLoaded);  // the page buttons finished the load instead
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(gsm->loaded);
    // Five buttons with one icon each give five handles. ASSERT stops the test here on a mismatch,
    // because the next line indexes element 0.
    ASSERT_EQ(AssetMaster::HandleSprites.size(), 5u);
    // Taken now because the next load empties the list; this reference must not keep the icon
    // alive, or the last check would fail.
    engine::Ref<engine::Object> icon(AssetMaster::HandleSprites[0]->result());
    EXPECT_TRUE(icon);

    gsm->LoadScene("Menu", nullptr, nullptr, 0.0f);
    // Checked before any frame is stepped, so the list has to be emptied inside the LoadScene call
    // itself; the icon's destruction gets three more frames.
    EXPECT_TRUE(AssetMaster::HandleSprites.empty());
    StepFrames(3);
    EXPECT_FALSE(icon);
}

} // namespace
