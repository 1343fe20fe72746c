#pragma once
// The menu's banner loader. The first online menu visit of a run downloads the banner list, then one
// picture per group (the group's first item) into "<data>/banner_<k>.png", and shows the first
// picture written. Later visits retry the pictures still missing and show a random downloaded one.
// What was downloaded is kept per run (the runtime), so a restart starts over.
//
// The list address is the setting "menu_banner_url" (https, or plain http to a loopback host). A
// list that does not parse, or a picture that does not decode or is 3 pixels wide or less, is
// logged and skipped, never shown.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/banners/MarketingBannersData.h"

class LoadImageFromCache;

class BannerLoader : public engine::Behaviour {
public:
    struct Banner {
        bool isDownloaded = false;
        std::string localImagePath;
        std::string urlToImage;
        std::string linkUrl;
        std::string name;
    };
    struct BannerDownloaded {
        Banner banner;
        int bannerIndex = -1;
    };
    // What one run of the app knows; the statics of the loader.
    struct RunState {
        engine::Ref<BannerLoader> instance;
        bool isJsonDownloaded = false;
        bool isShowingBanner = false;
        int currentBanner = -1;
        std::vector<Banner> banners;
    };
    static RunState& Run();

    engine::Ref<LoadImageFromCache> banner;
    std::string currentLanguage = "en";
    std::string remoteJsonPath; // from the settings when the scene leaves it empty
    MarketingBannersData marketingBannersData;

    void Awake() override;
    void Start() override;

    void Refresh();
    static int GetBannerIndex();
    void DownloadMissedBanners();
    static std::string MakePathForBanner(int index);
    // The tag reported for a banner: its picture address without the first 28 characters, cut
    // before the first "."; nothing for an address shorter than 28 characters.
    static std::optional<std::string> BannerName(const std::string& urlToImage);

    engine::Routine LoadJson();
    void InitFromJson();
    engine::Routine DownloadAndSave(std::string urlToImage, std::string localImagePath, int bannerIndex);

    // Picture downloads running.
    int downloadsInFlight() const { return downloadsInFlight_; }

private:
    int downloadsInFlight_ = 0;
};
