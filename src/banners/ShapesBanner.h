#pragma once
// The shapes game's banners. BannerManager downloads the banner list into "bannners.tmp" and copies
// it over "bannners.json" only when the download completed, downloads each banner's picture into
// the banner folder, loads the pictures and then raises its load event; BannerView slides in with a
// random banner, and a tap opens the banner's link once the parental gate has been passed.
//
// The list address is the setting "shapes_banner_url" (https, or plain http to a loopback host;
// its path is "/adv/zovra/json.txt"). A picture's file is named by the last segment of its
// address's path; a name other than [A-Za-z0-9._-]{1,100}, "." or "..", or one of the list files,
// skips the banner. Banners with the same file name share one download.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Game::Shapes::Engine::Common {
class DownloadManager;
class DownLoader;
} // namespace Game::Shapes::Engine::Common

namespace Game::Shapes::Banner {

class Banner {
public:
    Banner(std::string theLinkUrl, std::string theIconUrl);
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    const std::string& IconPath() const { return mIconPath; }
    void SetIconPath(std::string thePath) { mIconPath = std::move(thePath); }
    const std::string& IconUrl() const { return mIconUrl; }
    const std::string& LinkUrl() const { return mLinkUrl; }
    ::engine::Texture2D* IconTexture() const { return mIconTexture.get(); }

    void Dispose();
    // Loads the picture from its local file; the banner keeps none when that fails.
    ::engine::Routine LoadIcon();

private:
    std::string mIconUrl;
    std::string mLinkUrl;
    std::string mIconPath;
    ::engine::Ref<::engine::Texture2D> mIconTexture;
};

class BannerManager : public ::engine::Behaviour {
public:
    static constexpr const char* JsonFileName = "bannners.json";
    static constexpr const char* TempFileName = "bannners.tmp";

    BannerManager() = default;
    // A copy (an instance of a template) takes the settings; it downloads its own banners.
    BannerManager(const BannerManager& other)
        : ::engine::Behaviour(other), mJsonUrl(other.mJsonUrl), mBannersDirName(other.mBannersDirName) {}
    BannerManager& operator=(const BannerManager&) = delete;

    std::string mJsonUrl; // from the settings when the scene leaves it empty
    std::string mBannersDirName = "Banner";
    ::engine::Event<> mLoadEvent;

    void Awake() override;
    void OnDestroy() override;

    int BannerCount() const { return static_cast<int>(mBanners.size()); }
    Banner* GetBanner(int index) const;
    void ClearBanners();

    const std::string& BannersPath() const { return mBannersPath; }
    const std::string& JsonPath() const { return mJsonPath; }
    const std::string& TempJsonPath() const { return mTempJsonPath; }
    int IconDownloadingCount() const { return mIconDownloadingCount; }

    // The file name a picture address gives, or nothing when the address may not name a file here.
    static std::optional<std::string> IconFileName(const std::string& theIconUrl);

private:
    void DownloadJson();
    void OnJsonDone(::Game::Shapes::Engine::Common::DownLoader* theLoader);
    void LoadJson();
    void DownloadIcons();
    void OnIconDone(::Game::Shapes::Engine::Common::DownLoader* theLoader);
    ::engine::Routine LoadIcons();

    std::vector<std::unique_ptr<Banner>> mBanners;
    ::Game::Shapes::Engine::Common::DownloadManager* mDownloadManager = nullptr;
    std::string mBannersPath;
    std::string mJsonPath;
    std::string mTempJsonPath;
    int mIconDownloadingCount = 0;
};

class BannerView : public ::engine::Behaviour {
public:
    // Asks the game's parental gate and runs the action once it is passed; without one set, no
    // banner link is opened.
    static inline std::function<void(std::function<void()> theGranted)> sAskParentalGate;

    ::engine::Ref<::engine::RawImage> mIconImage;
    ::engine::Ref<BannerManager> mBannerManager;

    void Awake() override;
    void Show();
    void OnBannerButton();

    const std::string& LinkUrl() const { return mLinkUrl; }
    ::engine::Vector2 HomePosition() const { return mAchoredPosition; }

private:
    ::engine::Ref<::engine::RectTransform> mRectTransform;
    ::engine::Vector2 mAchoredPosition{0, 0};
    std::string mLinkUrl;
};

} // namespace Game::Shapes::Banner
