/*
 * Fetches a list of banners, downloads one picture for each non-empty group and tells the view
 * which one to show. Refresh is the entry point: until the list is known it starts LoadJson,
 * afterwards it retries missing pictures and picks among the finished ones. Progress lives in the
 * shared RunState, not in the component, so a new loader in the same run continues where the last
 * one stopped. A banner's index ties together its entry, its file name and the view's request.
 */
#include "src/banners/BannerLoader.h"

#include <filesystem>
#include <span>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "engine/render/Texture2D.h"
#include "src/appstate/AppSettings.h"
#include "src/banners/LoadImageFromCache.h"
#include "src/foundation/Misc.h"

namespace {
constexpr size_t kNamePrefix = 28;

// The list decides which pictures are fetched and which links open: https, or this machine.
bool ListAddressAllowed(const std::string& address) {
    // Searching backwards from position 0 can match only at the start, which makes this a
    // case-sensitive prefix test.
    if (address.rfind("https://", 0) == 0) return true;
    if (address.rfind("http://", 0) != 0) return false;
    const std::string rest = address.substr(7);
    // The host ends at the first port, path, query or fragment mark: "localhost:8080/list" gives
    // "localhost". An "@" is refused because the real host would then stand after it, and this cut
    // could return the user part instead.
    const std::string host = rest.substr(0, rest.find_first_of(":/?#"));
    return rest.find('@') == std::string::npos && engine::UrlPolicy::IsLoopbackHost(host);
}
} // namespace

BannerLoader::RunState& BannerLoader::Run() { return engine::ModuleState<RunState>::Get(); }

void BannerLoader::Awake() {
    if (!Run().instance) Run().instance = this;
    if (remoteJsonPath.empty()) remoteJsonPath = AppSettings::GetString("menu_banner_url");
}

void BannerLoader::Start() { Refresh(); }

void BannerLoader::Refresh() {
    RunState& run = Run();
    if (run.isJsonDownloaded) {
        // These downloads wait for the network, so the choice on the next line is made among
        // pictures finished earlier. With none finished the index is -1, which ShowBanner ignores.
        DownloadMissedBanners();
        run.currentBanner = GetBannerIndex();
        if (LoadImageFromCache* view = banner.get()) view->ShowBanner(run.currentBanner);
        return;
    }
    if (Misc::InternetAvailable()) StartCoroutine(LoadJson());
}

int BannerLoader::GetBannerIndex() {
    std::vector<BannerDownloaded> downloaded;
    const auto& banners = Run().banners;
    for (size_t i = 0; i < banners.size(); ++i)
        if (banners[i].isDownloaded) downloaded.push_back({banners[i], static_cast<int>(i)});
    // Guards the draw below, which needs at least one entry. The drawn number is a position in the
    // filtered list, not a banner index: with banners 0 and 2 downloaded, drawing 1 returns 2.
    if (downloaded.empty()) return -1;
    return downloaded[engine::Random::Range(0, static_cast<int>(downloaded.size()))].bannerIndex;
}

void BannerLoader::DownloadMissedBanners() {
    // Walks a copy, since the routines started here write to the shared list. Entries without an
    // address are the unused tail left by empty groups.
    const auto banners = Run().banners;
    for (size_t i = 0; i < banners.size(); ++i)
        if (!banners[i].isDownloaded && !banners[i].urlToImage.empty())
            StartCoroutine(DownloadAndSave(banners[i].urlToImage, banners[i].localImagePath, static_cast<int>(i)));
}

std::string BannerLoader::MakePathForBanner(int index) {
    return engine::Application::persistentDataPath() + "/banner_" + std::to_string(index) + ".png";
}

std::optional<std::string> BannerLoader::BannerName(const std::string& urlToImage) {
    // An address of exactly 28 characters gives an empty tag, which still counts as a name; one of
    // 27 gives none, and DownloadAndSave then skips the picture. Without a dot the whole remainder
    // is the tag.
    if (urlToImage.size() < kNamePrefix) return std::nullopt;
    const std::string rest = urlToImage.substr(kNamePrefix);
    return rest.substr(0, rest.find('.'));
}

engine::Routine BannerLoader::LoadJson() {
    if (Run().isJsonDownloaded) co_return;
    if (remoteJsonPath.empty()) co_return; // no banner server in this build
    if (!ListAddressAllowed(remoteJsonPath)) {
        engine::Debug::LogWarning("BannerLoader: the banner list address must be https: " + remoteJsonPath);
        co_return;
    }
    auto op = engine::HttpClient::Send(engine::HttpRequest::Get(remoteJsonPath));
    co_yield op;
    if (!op->succeeded()) {
        engine::Debug::Log("BannerLoader: " + op->error());
        co_return;
    }
    auto parsed = MarketingBannersData::Parse(op->text(), "banner list " + remoteJsonPath);
    if (!parsed) co_return; // logged; the next menu visit asks again
    marketingBannersData = std::move(*parsed);
    // Sized before InitFromJson writes by index. There is one slot per group, so its counter,
    // which skips empty groups, cannot run past the end.
    Run().banners.assign(marketingBannersData.marketingBannersLocolized.size(), Banner{});
    Run().isJsonDownloaded = true;
    InitFromJson();
}

void BannerLoader::InitFromJson() {
    int k = 0;
    for (const auto& group : marketingBannersData.marketingBannersLocolized) {
        if (group.bannersLocalized.empty()) continue;
        const auto& item = group.bannersLocalized.front();
        Banner& entry = Run().banners[k];
        entry.urlToImage = item.imagePath;
        entry.localImagePath = MakePathForBanner(k);
        entry.linkUrl = item.url;
        StartCoroutine(DownloadAndSave(entry.urlToImage, entry.localImagePath, k));
        // Advances for non-empty groups only: of three groups with the second empty, the first and
        // third take slots 0 and 1, and slot 2 keeps its defaults.
        ++k;
    }
}

// Strings are taken by value because the coroutine goes on after the caller's references may have
// become invalid.
engine::Routine BannerLoader::DownloadAndSave(std::string urlToImage, std::string localImagePath, int bannerIndex) {
    const auto tag = BannerName(urlToImage);
    if (!tag) co_return;
    ++downloadsInFlight_;
    auto op = engine::HttpClient::Send(engine::HttpRequest::Get(urlToImage));
    co_yield op;
    // Lowered right after the wait, ahead of every later exit, so a failed download does not stay
    // counted.
    --downloadsInFlight_;
    if (!op->succeeded()) {
        engine::Debug::Log("BannerLoader: " + op->error());
        co_return;
    }
    const std::string& body = op->text();
    // A throwaway texture that proves the bytes decode before they reach the disk. Its width is
    // read before it is destroyed, and the view later loads its own texture from the file.
    auto* probe = engine::Object::New<engine::Texture2D>(4, 4, engine::TextureFormat::RGBA32, false);
    probe->name = "BannerLoader_tex";
    const bool decoded =
        probe->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    const int width = probe->width();
    engine::Object::DestroyImmediate(probe);
    if (!decoded || width <= 3) {
        engine::Debug::LogWarning("BannerLoader: the picture of banner " + std::to_string(bannerIndex) +
                                  " is not a usable image; skipped");
        co_return;
    }
    try {
        // Whole or not at all: a shown banner never reads a half-written file.
        if (!body.empty()) engine::File::WriteAtomic(localImagePath, body);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("BannerLoader: cannot keep the banner picture: ") + e.what());
        co_return;
    }
    RunState& run = Run();
    // The list is looked up again after the wait, and the index is checked against its present
    // size.
    if (bannerIndex < 0 || bannerIndex >= static_cast<int>(run.banners.size())) co_return;
    Banner& entry = run.banners[bannerIndex];
    entry.localImagePath = localImagePath;
    entry.name = *tag;
    entry.isDownloaded = true;
    // Holds for the first finished picture of a run; later ones are just marked as downloaded and
    // do not replace what is on screen. The file is already written here, as ShowBanner reads it.
    if (!run.isShowingBanner) {
        run.currentBanner = bannerIndex;
        if (LoadImageFromCache* view = banner.get()) view->ShowBanner(bannerIndex);
        run.isShowingBanner = true;
    }
}
