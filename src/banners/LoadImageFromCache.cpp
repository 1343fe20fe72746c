/*
 * Turns a banner index into a visible, tappable picture. ShowBanner looks the entry up in the
 * loader's shared list, loads its file into a texture, hands that to the raw image and connects
 * the two buttons. Both taps end in AskGateThenOpen, which hands the opening of the link to the
 * parental gate as its pass action. A step that fails before the texture is set leaves the view as
 * it was.
 */
#include "src/banners/LoadImageFromCache.h"

#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/device/LinkOpener.h"
#include "engine/ui/RectTransform.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/banners/BannerLoader.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"

engine::Texture2D* LoadImageFromCache::LoadImage(const std::string& path) {
    if (path.empty() || !engine::File::Exists(path)) return nullptr;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::File::ReadAllBytes(path);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("LoadImageFromCache: ") + e.what());
        return nullptr;
    }
    auto* texture = engine::Object::New<engine::Texture2D>(1, 1, engine::TextureFormat::RGBA32, false);
    // The name marks textures made here; ShowBanner uses it to recognise the ones it may destroy.
    texture->name = "LoadImageFromCache_texture";
    texture->wrapMode = engine::TextureWrapMode::Clamp;
    if (!texture->LoadImage(bytes)) {
        // A damaged cache file shows nothing rather than a blank square.
        engine::Debug::LogWarning("LoadImageFromCache: " + path + " is not a picture");
        engine::Object::DestroyImmediate(texture);
        return nullptr;
    }
    return texture;
}

void LoadImageFromCache::ShowBanner(int bannerIndex) {
    const auto& banners = BannerLoader::Run().banners;
    if (bannerIndex < 0 || bannerIndex >= static_cast<int>(banners.size())) return;
    // A copy, so the entry stays valid even if the loader's list is rebuilt.
    const BannerLoader::Banner entry = banners[bannerIndex];
    engine::Texture2D* picture = LoadImage(entry.localImagePath);
    if (!picture) {
        engine::Debug::Log("No Image");
        return;
    }
    engine::RawImage* raw = rawImage.get();
    if (!raw) {
        engine::Debug::Log("No rawImage");
        // This method owns the loaded texture until the raw image takes it, so it has to be
        // released on this early exit.
        engine::Object::DestroyImmediate(picture);
        return;
    }
    // Frees the picture of an earlier banner, which would otherwise pile up with each change. A
    // texture with another name, such as one set in the scene, is left alone.
    if (engine::Texture* old = raw->texture(); old && old->name == "LoadImageFromCache_texture")
        engine::Object::Destroy(old);
    raw->SetTexture(picture);
    if (auto* rect = raw->rectTransform()) {
        // The view takes the picture's pixel size, so a 640 by 200 picture gives a rectangle 640
        // wide and 200 high.
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, static_cast<float>(picture->width()));
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, static_cast<float>(picture->height()));
    }
    // Fixed when the banner is shown, unlike the tag, so the tap opens the link that belongs to
    // this picture.
    const std::string link = entry.linkUrl;
    if (engine::Button* button = image.get())
        button->onClick.AddListener(engine::IfAlive(this, [link, bannerIndex](LoadImageFromCache* self) {
            // The tag is read at the tap, from the banner now at that index.
            const auto& now = BannerLoader::Run().banners;
            const std::string tag = bannerIndex < static_cast<int>(now.size()) ? now[bannerIndex].name : "";
            self->AskGateThenOpen(link, tag, true);
        }));
    // The frame opens the same link but passes an empty tag and no report. It is made active here,
    // once a picture is in place.
    if (engine::Button* frame = banner.get()) {
        frame->onClick.AddListener(engine::IfAlive(
            this, [link](LoadImageFromCache* self) { self->AskGateThenOpen(link, "", false); }));
        frame->gameObject()->SetActive(true);
    }
}

void LoadImageFromCache::AskGateThenOpen(const std::string& link, const std::string& tag, bool report) {
    UIController::PlayClickSound();
    ParentGateNumbers* gate = parentalGate.get();
    // Without a gate the tap makes its click sound and nothing opens; there is no path to the link
    // around the gate.
    if (!gate) return;
    // An empty fail action: a wrong answer must not run what an earlier caller left behind.
    gate->Show(
        [link, tag, report] {
            // Runs after this method has returned, which is why link, tag and report are captured
            // by value. The report is sent before the link opens.
            if (report) AnalyticsManager::Instance()->SendEventAppMetrica("tapon_ads", EventParams{{"tag", Value(tag)}});
            engine::LinkOpener::Open(link);
        },
        [] {});
}
