/*
 * Fetches a banner list and its pictures to disk, turns the pictures into textures and shows one
 * banner at random. Awake starts a chain that runs on through callbacks: DownloadJson, OnJsonDone,
 * LoadJson, DownloadIcons, OnIconDone, then LoadIcons. The manager owns the banners and each
 * banner owns its texture, so a pointer from GetBanner ends with ClearBanners, which runs for each
 * list that parses and on destruction. BannerView keeps no banner, only a copy of the link it last
 * showed.
 */
#include "src/banners/ShapesBanner.h"

#include <regex>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/device/LinkOpener.h"
#include "engine/net/UrlPolicy.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/AppSettings.h"
#include "src/banners/MarketingBannersData.h"
#include "src/framework/core/IoC.h"
#include "src/framework/io/DownloadManager.h"
#include "src/framework/io/FileEx.h"

namespace Game::Shapes::Banner {

using ::Game::Shapes::Engine::Common::DownLoader;
using ::Game::Shapes::Engine::IO::PathEx;

namespace {
bool ListAddressAllowed(const std::string& address) {
    if (address.rfind("https://", 0) == 0) return true;
    if (address.rfind("http://", 0) != 0) return false;
    const std::string rest = address.substr(7);
    const std::string host = rest.substr(0, rest.find_first_of(":/?#"));
    return rest.find('@') == std::string::npos && ::engine::UrlPolicy::IsLoopbackHost(host);
}

// A failed deletion is logged and the caller carries on, so the file may still be there
// afterwards.
void DeleteQuietly(const std::string& path) {
    try {
        ::engine::File::Delete(path);
    } catch (const std::exception& e) {
        ::engine::Debug::LogWarning(std::string("BannerManager: ") + e.what());
    }
}
} // namespace

// ---- Banner ----

Banner::Banner(std::string theLinkUrl, std::string theIconUrl)
    : mIconUrl(std::move(theIconUrl)), mLinkUrl(std::move(theLinkUrl)) {}

Banner::~Banner() { Dispose(); }

// The reference is cleared after the texture is destroyed, so a repeated call finds nothing; that
// happens whenever ClearBanners disposes a banner and its destructor then runs.
void Banner::Dispose() {
    if (::engine::Texture2D* texture = mIconTexture.get()) ::engine::Object::Destroy(texture);
    mIconTexture = nullptr;
}

::engine::Routine Banner::LoadIcon() {
    co_yield nullptr; // one picture per frame
    // A picture whose download failed has no file, so its banner ends here without a log entry and
    // stays in the list.
    if (mIconPath.empty() || !::engine::File::Exists(mIconPath)) co_return;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ::engine::File::ReadAllBytes(mIconPath);
    } catch (const std::exception& e) {
        ::engine::Debug::LogWarning(std::string("BannerManager: ") + e.what());
        co_return;
    }
    auto* texture = ::engine::Object::New<::engine::Texture2D>(1, 1, ::engine::TextureFormat::RGBA32, false);
    if (!texture->LoadImage(bytes)) {
        ::engine::Debug::LogWarning("BannerManager: " + mIconPath + " is not a picture; the banner has none");
        ::engine::Object::DestroyImmediate(texture);
        co_return;
    }
    // The old texture goes only once the new one has been decoded; the early exits above leave the
    // texture as it was.
    Dispose();
    mIconTexture = texture;
}

// ---- BannerManager ----

void BannerManager::Awake() {
    ::Game::Shapes::Engine::Common::IoC::TryResolve(mDownloadManager, "");
    if (mJsonUrl.empty()) mJsonUrl = ::AppSettings::GetString("shapes_banner_url");
    // The paths must be set before DownloadJson, which creates the folder and hands the temporary
    // path to the download manager.
    mBannersPath = PathEx::Combine(::engine::Application::persistentDataPath(), mBannersDirName);
    mJsonPath = PathEx::Combine(mBannersPath, JsonFileName);
    mTempJsonPath = PathEx::Combine(mBannersPath, TempFileName);
    DownloadJson();
}

void BannerManager::OnDestroy() {
    // The download manager is not owned here, so the pointer is only dropped; DownloadJson and
    // DownloadIcons test it before use.
    mDownloadManager = nullptr;
    ClearBanners();
}

// An index outside 0 to BannerCount() - 1 gives null. The manager keeps ownership of the result.
Banner* BannerManager::GetBanner(int index) const {
    if (index < 0 || index >= BannerCount()) return nullptr;
    return mBanners[index].get();
}

void BannerManager::ClearBanners() {
    for (auto& banner : mBanners) banner->Dispose();
    mBanners.clear();
}

// The query and fragment are cut first, so a slash inside them cannot pass for a path separator: a
// path of "/ads/cat.png?v=a/b" becomes "/ads/cat.png" and then "cat.png".
std::optional<std::string> BannerManager::IconFileName(const std::string& theIconUrl) {
    std::string path = theIconUrl.substr(0, theIconUrl.find_first_of("?#"));
    if (const size_t scheme = path.find("://"); scheme != std::string::npos) {
        const size_t slash = path.find('/', scheme + 3);
        // An address with a host but no path becomes empty here and then fails the pattern.
        // Without this the host itself, such as "example.com", would pass as a file name.
        path = slash == std::string::npos ? std::string() : path.substr(slash);
    }
    const std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    static const std::regex kName("[A-Za-z0-9._-]{1,100}");
    // Dots are in the permitted set, so "." and ".." match the pattern and need their own test.
    // The two list names are refused because pictures land in the same folder and would overwrite
    // the list.
    if (!std::regex_match(name, kName) || name == "." || name == ".." || name == JsonFileName || name == TempFileName)
        return std::nullopt;
    return name;
}

void BannerManager::DownloadJson() {
    if (!mDownloadManager) {
        ::engine::Debug::LogWarning("BannerManager: no download manager");
        return;
    }
    if (mJsonUrl.empty()) return; // no banner server in this build
    if (!ListAddressAllowed(mJsonUrl)) {
        ::engine::Debug::LogWarning("BannerManager: the banner list address must be https: " + mJsonUrl);
        return;
    }
    try {
        ::engine::Directory::Create(mBannersPath);
    } catch (const std::exception& e) {
        ::engine::Debug::LogWarning(std::string("BannerManager: ") + e.what());
        return;
    }
    // OnJsonDone takes the presence of this file as a sign that the download wrote something, so a
    // leftover from an earlier run has to go first.
    if (::engine::File::Exists(mTempJsonPath)) DeleteQuietly(mTempJsonPath);
    if (DownLoader* loader = mDownloadManager->Download(mJsonUrl, mTempJsonPath))
        loader->DoneEvent().Add(this, &BannerManager::OnJsonDone);
}

// The temporary file outlives a successful copy; the next DownloadJson removes it. A loader that
// is complete but left no file changes nothing, so the current banners stay.
void BannerManager::OnJsonDone(DownLoader* theLoader) {
    const bool haveTemp = ::engine::File::Exists(mTempJsonPath);
    if (theLoader->IsComplete() && haveTemp) {
        try {
            ::engine::File::Copy(mTempJsonPath, mJsonPath, true);
        } catch (const std::exception& e) {
            ::engine::Debug::LogWarning(std::string("BannerManager: ") + e.what());
            // When the copy fails the chain stops here: no list is read and no picture is fetched.
            return;
        }
        LoadJson();
        DownloadIcons();
    } else if (theLoader->IsFail() && haveTemp) {
        DeleteQuietly(mTempJsonPath);
    }
}

void BannerManager::LoadJson() {
    std::string text;
    try {
        text = ::engine::File::ReadAllText(mJsonPath);
    } catch (const std::exception& e) {
        ::engine::Debug::LogWarning(std::string("BannerManager: ") + e.what());
        return;
    }
    // Parsing comes before ClearBanners, so a broken list cannot wipe out the banners already
    // held.
    auto document = MarketingBannersData::Parse(text, mJsonPath);
    if (!document) return; // logged; the banners stay as they were
    ClearBanners();
    for (const auto& group : document->marketingBannersLocolized)
        for (const auto& item : group.bannersLocalized) {
            // The same field serves twice: whole as the address to download from, and its last
            // segment as the local file name.
            const auto fileName = IconFileName(item.imagePath);
            if (!fileName) {
                ::engine::Debug::LogWarning("BannerManager: a banner picture address names no usable file: " +
                                            item.imagePath);
                continue;
            }
            auto banner = std::make_unique<Banner>(item.url, item.imagePath);
            banner->SetIconPath(PathEx::Combine(mBannersPath, *fileName));
            mBanners.push_back(std::move(banner));
        }
}

void BannerManager::DownloadIcons() {
    if (!mDownloadManager) return;
    // The first banner's address wins: "a/cat.png" and "b/cat.png" map to one local path, so only
    // the first is fetched and both banners show it.
    std::set<std::string> started;
    for (const auto& banner : mBanners) {
        // One download per file: banners that share a picture name share the picture.
        if (!started.insert(banner->IconPath()).second) continue;
        // Without this, a failed download would leave LoadIcon to pick up an older picture stored
        // under the same name.
        if (::engine::File::Exists(banner->IconPath())) DeleteQuietly(banner->IconPath());
        if (DownLoader* loader = mDownloadManager->Download(banner->IconUrl(), banner->IconPath())) {
            loader->DoneEvent().Add(this, &BannerManager::OnIconDone);
            // Only downloads that got a loader are counted, to match the single decrement in
            // OnIconDone.
            ++mIconDownloadingCount;
        }
    }
}

// The loader's result is not looked at, so a failed picture counts as finished and cannot hold up
// the others. With three downloads the count goes 3, 2, 1, 0 and the third call starts LoadIcons.
void BannerManager::OnIconDone(DownLoader*) {
    --mIconDownloadingCount;
    if (mIconDownloadingCount <= 0) StartCoroutine(LoadIcons());
}

::engine::Routine BannerManager::LoadIcons() {
    for (size_t i = 0; i < mBanners.size(); ++i) co_yield mBanners[i]->LoadIcon();
    mLoadEvent.Raise();
}

// ---- BannerView ----

void BannerView::Awake() {
    // On an object with a plain transform the cast gives null, and the view then neither hides nor
    // slides.
    mRectTransform = dynamic_cast<::engine::RectTransform*>(transform());
    if (::engine::RectTransform* rect = mRectTransform.get()) {
        mAchoredPosition = rect->anchoredPosition();
        // The view waits one width to the right of its home: with home x 100 and width 300 it
        // starts at 400, and Show brings it back to 100.
        rect->SetAnchoredPosition({mAchoredPosition.x + rect->sizeDelta().x, mAchoredPosition.y});
    }
}

// Banners exist from LoadJson on, but their textures only after LoadIcons, so a call before the
// load event can show a banner with no picture. Its link is taken either way.
void BannerView::Show() {
    BannerManager* manager = mBannerManager.get();
    if (!manager || manager->BannerCount() < 1) return;
    Banner* banner = manager->GetBanner(::engine::Random::Range(0, manager->BannerCount()));
    if (!banner) return;
    if (::engine::RawImage* image = mIconImage.get()) image->SetTexture(banner->IconTexture());
    mLinkUrl = banner->LinkUrl();
    if (::engine::RectTransform* rect = mRectTransform.get()) {
        ::engine::tween::To<::engine::Vector2>(
            rect, [rect] { return rect->anchoredPosition(); }, [rect](::engine::Vector2 v) { rect->SetAnchoredPosition(v); },
            mAchoredPosition, 0.3f)
            .SetEase(::engine::Ease::InQuad);
    }
}

void BannerView::OnBannerButton() {
    if (mLinkUrl.empty()) return;
    if (!sAskParentalGate) {
        ::engine::Debug::LogWarning("BannerView: no parental gate; the banner link stays closed");
        return;
    }
    // The gate may answer later, so the action holds its own copy: it opens the link that was
    // tapped even if Show has since picked another banner.
    const std::string link = mLinkUrl;
    sAskParentalGate([link] { ::engine::LinkOpener::Open(link); });
}

} // namespace Game::Shapes::Banner
