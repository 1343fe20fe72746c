/*
 * Turns keys and labels into loaded scenes and assets, which come either from registered builders
 * and factories or from bundles fetched from a server. A remote request first obtains the catalog
 * through WithCatalog, then has Download fetch the label's missing bundles one after another, and
 * then runs the same finishing step a local request uses. Callers get a handle that ends as
 * Succeeded or Failed. Settings, registrations, the catalog, running jobs and made assets share
 * one ContentState, so a key or label must be registered before it is requested. Assets are shared
 * between handles and counted, and the last Release destroys them.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <map>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/content/BundleCache.h"
#include "engine/content/RemoteCatalog.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Status.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/net/HttpClient.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

enum class EntryKind { Scene, Template, Asset };

// A scene entry has a null factory because its builder is handed to SceneManager. Asking for a
// scene key as an asset therefore falls through to the catalog in MakeAsset.
struct Entry {
    EntryKind kind;
    std::string label;
    std::function<Object*()> factory;  // templates and assets
};

struct CachedAsset {
    RefBase object;
    // Counts the handles that loaded this asset successfully. A pointer from LoadAssetNowInternal
    // is not counted.
    int references = 0;
};

// One label's download: its bundles in order, one at a time. Followers are later requests for
// the same label; they finish with it.
struct DownloadJob {
    std::string label;
    std::vector<BundleInfo> bundles;
    // Index of the bundle being transferred. It moves on only after that bundle is installed, and
    // the job is done when it equals bundles.size().
    std::size_t next = 0;
    std::int64_t totalBytes = 0;
    // Sum of the catalog sizes of the bundles already installed; the running transfer is added
    // separately in PollProgress.
    std::int64_t doneBytes = 0;
    std::shared_ptr<HttpOperation> http;
    // Handles that show this job's progress and are completed by it. Scene and asset loads use a
    // continuation instead, because they still have work to do once the files are there.
    std::vector<ContentHandle> operations;
    std::vector<std::function<void(bool ok, const std::string& error)>> continuations;
};

using CatalogWaiter = std::function<void(const RemoteCatalog* catalog, const std::string& error)>;

// 16 << 20 is 16,777,216 bytes, the longest catalog reply accepted.
constexpr std::uint64_t kMaxCatalogBytes = 16 << 20;

// The total of the bundles' sizes; none when it would overflow.
std::optional<std::int64_t> SumOfSizes(const std::vector<BundleInfo>& bundles) {
    std::int64_t total = 0;
    // Two sizes of 2^62 would add up to 2^63, one more than the type can hold, and give no total.
    for (const auto& b : bundles)
        if (__builtin_add_overflow(total, b.size, &total)) return std::nullopt;
    return total;
}

} // namespace

// Callbacks that run later call Get() again instead of keeping a reference, so they work on the
// state that is current when they run.
struct ContentState {
    ContentSettings settings;
    std::map<std::string, bool, std::less<>> labels;  // label -> remote
    std::map<std::string, Entry, std::less<>> entries;
    std::unordered_map<std::type_index, std::function<Object*(std::span<const std::uint8_t>, const std::string&)>>
        decoders;
    std::optional<RemoteCatalog> catalog;
    // False while the catalog is only the copy kept on disk. WithCatalog then still asks the
    // server, so an offline start does not pin old content for the whole run.
    bool catalogFromServer = false;
    bool catalogFetching = false;
    std::vector<CatalogWaiter> catalogWaiters;
    std::map<std::string, CachedAsset, std::less<>> assets;
    std::vector<std::shared_ptr<DownloadJob>> jobs;
    bool systemAdded = false;

    // The current runtime's: registrations, catalog, cached assets and downloads start empty
    // with each runtime.
    static ContentState& Get() { return ModuleState<ContentState>::Get(); }

    // Built anew on each call because Configure can change the root; it holds no more than a path.
    BundleCache cache() const { return BundleCache(Content::cacheRoot()); }
    // The last catalog the server gave, when none is loaded yet (offline start).
    void LoadKeptCatalog() {
        if (catalog) return;
        try {
            if (File::Exists(catalogCopyPath())) catalog = RemoteCatalog::Parse(File::ReadAllText(catalogCopyPath()));
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("content: the kept catalog is unreadable: ") + e.what());
        }
    }
    // Lies beside the cache root, not in it: with the default root this is
    // files/ContentCache/catalog.json next to Shared.
    fs::path catalogCopyPath() const { return Content::cacheRoot().parent_path() / "catalog.json"; }

    static void Succeed(const ContentHandle& op) {
        // The status is set before Complete, so that completion callbacks, such as one that calls
        // Release, already see the final state.
        op->status_ = ContentStatus::Succeeded;
        op->SetProgress(1);
        op->Complete();
    }
    static void Fail(const ContentHandle& op, const std::string& error) {
        op->status_ = ContentStatus::Failed;
        op->error_ = error;
        Debug::LogWarning("content: " + op->debugName_ + " failed: " + error);
        op->Complete();
    }
    // Completion of something known at once still waits for a later frame.
    static void SucceedLater(const ContentHandle& op) {
        PostToMainThread([op] { Succeed(op); });
    }
    static void FailLater(const ContentHandle& op, std::string error) {
        PostToMainThread([op, error = std::move(error)] { Fail(op, error); });
    }

    void EnsureSystem();
    // A cached bundle whose bytes were damaged (same size) opens or decodes wrongly: it leaves the
    // cache, so that the next request downloads it again.
    void DropDamagedBundle(const BundleInfo& bundle) const {
        Debug::LogWarning("content: cached bundle \"" + bundle.name + "\" is damaged and is dropped");
        cache().Clear(bundle.name);
    }
    void LimitTransfer(HttpRequest& request, std::uint64_t maxBytes) const {
        request.connectTimeoutSeconds = settings.connectSeconds;
        request.stallSeconds = settings.stallSeconds;
        request.maxBodyBytes = maxBytes;
    }
    void WithCatalog(CatalogWaiter waiter);
    void FinishCatalogFetch(const RemoteCatalog* catalog, const std::string& error);
    void Download(const std::string& label, std::vector<BundleInfo> bundles, ContentHandle op,
                  std::function<void(bool, const std::string&)> continuation);
    void StartNextBundle(const std::shared_ptr<DownloadJob>& job);
    void FinishJob(const std::shared_ptr<DownloadJob>& job, bool ok, const std::string& error);
    void PollProgress();
    std::vector<BundleInfo> MissingBundles(const RemoteCatalog& catalog, std::string_view label) const;
    Result<Object*> MakeAsset(std::string_view key, std::type_index type);
    // Dropping the jobs also makes the weak pointers held by running transfers expire, so a late
    // reply finds no job and does nothing.
    void ForgetInFlight() {
        jobs.clear();
        catalogFetching = false;
        catalogWaiters.clear();
    }
};

namespace {

// Polls download progress once per frame and drops in-flight work when the runtime ends.
class ContentSystem : public System {
public:
    void OnAfterUpdate() override { ContentState::Get().PollProgress(); }
    void OnShutdown() override { ContentState::Get().ForgetInFlight(); }
};

} // namespace

void ContentState::EnsureSystem() {
    // Without a live runtime the flag stays false, and the next request tries again.
    if (systemAdded) return;
    Runtime* runtime = Runtime::current();
    if (!runtime || runtime->isShutDown()) return;
    if (!runtime->GetSystem<ContentSystem>()) runtime->AddSystem(std::make_unique<ContentSystem>());
    systemAdded = true;
}

// The waiter gets a catalog, or null and the reason. With a server catalog loaded it is posted to
// the main thread; otherwise it queues, and the first in the queue starts the fetch.
void ContentState::WithCatalog(CatalogWaiter waiter) {
    EnsureSystem();
    if (catalog && catalogFromServer) {
        PostToMainThread([waiter = std::move(waiter)] {
            auto& s = ContentState::Get();
            // The catalog is looked up when the posted call runs, not when it was queued, since it
            // may be gone by then.
            waiter(s.catalog ? &*s.catalog : nullptr, s.catalog ? "" : "content catalog was reset");
        });
        return;
    }
    // Queued before the test for a running fetch, so requests made meanwhile share that one reply.
    catalogWaiters.push_back(std::move(waiter));
    if (catalogFetching) return;
    if (settings.serverUrl.empty()) {
        PostToMainThread([] { ContentState::Get().FinishCatalogFetch(nullptr, "no content server is configured"); });
        // Set although nothing is being transferred: further callers then queue for the finish
        // already posted instead of posting another.
        catalogFetching = true;
        return;
    }
    catalogFetching = true;
    HttpRequest request = HttpRequest::Get(settings.serverUrl + "/content/catalog.json");
    LimitTransfer(request, kMaxCatalogBytes);
    auto http = HttpClient::Send(std::move(request));
    http->OnCompleted([](AsyncOperation& done) {
        auto* reply = static_cast<HttpOperation*>(&done);
        auto& s = ContentState::Get();
        if (!reply->succeeded()) {
            s.FinishCatalogFetch(nullptr, "content catalog download failed: " + reply->error());
            return;
        }
        try {
            // Parsing comes before the copy is written, so an unreadable reply does not replace
            // the last good catalog on disk. The inner try keeps a failed write from losing the
            // catalog just parsed.
            RemoteCatalog parsed = RemoteCatalog::Parse(reply->text());
            try {
                Directory::Create(s.catalogCopyPath().parent_path()); // a fresh data folder has none
                File::WriteAtomic(s.catalogCopyPath(), reply->text());
            } catch (const std::exception& e) {
                Debug::LogWarning(std::string("content: cannot keep a copy of the catalog: ") + e.what());
            }
            s.catalog = std::move(parsed);
            s.catalogFromServer = true;
            s.FinishCatalogFetch(&*s.catalog, "");
        } catch (const std::exception& e) {
            s.FinishCatalogFetch(nullptr, e.what());
        }
    });
}

// Ends a fetch and answers the queued waiters. With no fetched catalog it falls back to the one in
// memory or on disk; catalogFromServer stays false then, so the next request tries the server
// again.
void ContentState::FinishCatalogFetch(const RemoteCatalog* fetched, const std::string& error) {
    catalogFetching = false;
    const RemoteCatalog* use = fetched;
    std::string reason = error;
    if (!use) {
        // Offline: the last catalog the server gave still describes what is cached.
        LoadKeptCatalog();
        if (catalog) use = &*catalog;
        if (!error.empty()) Debug::LogWarning("content: " + error);
    }
    // The queue is emptied into a local before the calls, because a waiter may call WithCatalog
    // and add to catalogWaiters, which would upset a loop over it. catalogFetching is cleared
    // earlier so that such a call can start a new fetch.
    auto waiters = std::move(catalogWaiters);
    catalogWaiters.clear();
    // The reason is passed on only when there is no catalog at all, so cached content still loads
    // offline.
    for (auto& w : waiters) w(use, use ? "" : reason);
}

// Returns copies in the catalog's order, so a job does not depend on the catalog staying in place
// while it runs.
std::vector<BundleInfo> ContentState::MissingBundles(const RemoteCatalog& cat, std::string_view label) const {
    std::vector<BundleInfo> missing;
    BundleCache c = cache();
    for (const BundleInfo* b : cat.BundlesOfLabel(label))
        if (!c.IsCached(*b)) missing.push_back(*b);
    return missing;
}

// Starts a job for the label or joins the one running. A null op or an empty continuation is
// skipped.
void ContentState::Download(const std::string& label, std::vector<BundleInfo> bundles, ContentHandle op,
                            std::function<void(bool, const std::string&)> continuation) {
    for (auto& job : jobs) {
        // A follower's own bundle list is dropped and it finishes with the job it joins. A job
        // must therefore cover everything missing for its label, not just the one bundle a caller
        // needs.
        if (job->label != label) continue;
        if (op) job->operations.push_back(op);
        if (continuation) job->continuations.push_back(std::move(continuation));
        return;
    }
    auto job = std::make_shared<DownloadJob>();
    job->label = label;
    job->bundles = std::move(bundles);
    // Checked before the job is listed, so a total that overflows is reported at once and leaves
    // no job behind.
    const std::optional<std::int64_t> total = SumOfSizes(job->bundles);
    if (!total) {
        const std::string error = "the sizes of \"" + label + "\" add up beyond what can be downloaded";
        if (op) Fail(op, error);
        if (continuation) continuation(false, error);
        return;
    }
    job->totalBytes = *total;
    if (op) job->operations.push_back(op);
    if (continuation) job->continuations.push_back(std::move(continuation));
    jobs.push_back(job);
    StartNextBundle(job);
}

void ContentState::StartNextBundle(const std::shared_ptr<DownloadJob>& job) {
    // Also reached at once for an empty list, which counts as success.
    if (job->next >= job->bundles.size()) {
        FinishJob(job, true, "");
        return;
    }
    const BundleInfo& bundle = job->bundles[job->next];
    BundleCache c = cache();
    fs::path target = c.DownloadPath(bundle);
    try {
        Directory::Create(target.parent_path());
    } catch (const std::exception& e) {
        FinishJob(job, false, e.what());
        return;
    }
    HttpRequest request = HttpRequest::Get(settings.serverUrl + "/content/bundles/" + bundle.file);
    // The transfer stops as soon as it is longer than the catalog says, before it fills the disk.
    LimitTransfer(request, static_cast<std::uint64_t>(bundle.size));
    request.downloadPath = target;
    job->http = HttpClient::Send(std::move(request));
    // The job owns the transfer and the transfer owns this callback; a shared pointer here would
    // close a circle and keep both alive.
    std::weak_ptr<DownloadJob> weak = job;
    job->http->OnCompleted([weak](AsyncOperation&) {
        auto live = weak.lock();
        if (!live) return;
        auto& s = ContentState::Get();
        // next has not moved yet, so it still names the bundle whose transfer just ended.
        const BundleInfo& current = live->bundles[live->next];
        if (!live->http->succeeded()) {
            s.FinishJob(live, false, "download of bundle \"" + current.name + "\" failed: " + live->http->error());
            return;
        }
        // Install checks size and hash again, as a completed transfer says nothing about content.
        // A failure ends the job, but bundles installed before it stay cached, and a retry fetches
        // only the rest.
        if (Status installed = s.cache().Install(current, s.cache().DownloadPath(current)); !installed) {
            s.FinishJob(live, false, installed.error());
            return;
        }
        live->doneBytes += current.size;
        // Its bytes are now part of doneBytes; left in place, the transfer would be counted twice
        // by the PollProgress call below.
        live->http.reset();
        ++live->next;
        s.PollProgress();
        s.StartNextBundle(live);
    });
}

void ContentState::FinishJob(const std::shared_ptr<DownloadJob>& job, bool ok, const std::string& error) {
    // The job leaves the list before anyone is told. A callback that asks for the same label again
    // then starts a new job instead of joining a finished one. The caller must hold its own
    // pointer to the job, as the list's is dropped here.
    jobs.erase(std::remove(jobs.begin(), jobs.end(), job), jobs.end());
    for (auto& op : job->operations) {
        if (ok) Succeed(op);
        else Fail(op, error);
    }
    for (auto& c : job->continuations) c(ok, error);
}

void ContentState::PollProgress() {
    for (auto& job : jobs) {
        std::int64_t bytes = job->doneBytes + (job->http ? static_cast<std::int64_t>(job->http->downloadedBytes()) : 0);
        // With bundles of 300 and 100 bytes, the first installed and 50 bytes of the second
        // received, this is 350 / 400 = 0.875. A total of 0 gives 0 and avoids the division.
        float fraction = job->totalBytes > 0 ? std::min(1.0f, static_cast<float>(bytes) / job->totalBytes) : 0.0f;
        for (auto& op : job->operations) op->SetProgress(fraction);
    }
}

// Tries the asset already made, then the registered factory, then the bundle the catalog names for
// the key. The type only picks the decoder; whether the object fits the request is for the caller
// to test.
Result<Object*> ContentState::MakeAsset(std::string_view key, std::type_index type) {
    auto found = assets.find(key);
    // An entry whose object is gone does not count as found, and the asset is made again.
    if (found != assets.end() && found->second.object) return found->second.object.object();

    Object* made = nullptr;
    auto entry = entries.find(key);
    // A factory wins over a bundle that holds the same key.
    if (entry != entries.end() && entry->second.factory) {
        made = entry->second.factory();
        if (!made) return Status::Error("the factory of \"" + std::string(key) + "\" made nothing");
    } else if (catalog) {
        const BundleInfo* bundle = catalog->BundleOfKey(key);
        if (!bundle) return Status::Error("no content is registered under \"" + std::string(key) + "\"");
        auto decoder = decoders.find(type);
        if (decoder == decoders.end())
            return Status::Error("no decoder for the asset type of \"" + std::string(key) + "\"");
        try {
            BundleArchive archive = cache().Open(*bundle);
            // A missing key is an error of its own and leaves the bundle cached; only a failed
            // open or decode drops it.
            const auto* bytes = archive.Find(std::string(key));
            if (!bytes)
                return Status::Error("bundle \"" + bundle->name + "\" does not hold \"" + std::string(key) + "\"");
            made = decoder->second(*bytes, std::string(key));
            if (!made) {
                DropDamagedBundle(*bundle);
                return Status::Error("\"" + std::string(key) + "\" could not be decoded");
            }
        } catch (const std::exception& e) {
            DropDamagedBundle(*bundle);
            return Status::Error(e.what());
        }
    } else {
        return Status::Error("no content is registered under \"" + std::string(key) + "\"");
    }
    auto& cached = assets[std::string(key)];
    cached.object.ResetTo(made);
    // Starts at 0 because LoadAssetInternal adds one for each handle itself.
    cached.references = 0;
    return made;
}

// ---- Content ---------------------------------------------------------------------------

void Content::Configure(ContentSettings settings) { ContentState::Get().settings = std::move(settings); }
const ContentSettings& Content::settings() { return ContentState::Get().settings; }

fs::path Content::cacheRoot() {
    const auto& s = ContentState::Get().settings;
    return s.cacheRoot.empty() ? BundleCache::DefaultRoot() : s.cacheRoot;
}

fs::path Content::runtimeDataFolder() {
    const auto& s = ContentState::Get().settings;
    return s.runtimeDataFolder.empty() ? BundleCache::DefaultRuntimeDataFolder() : s.runtimeDataFolder;
}

void Content::RegisterLabel(std::string label, bool remote) { ContentState::Get().labels[std::move(label)] = remote; }

bool Content::IsRemoteLabel(std::string_view label) {
    auto& labels = ContentState::Get().labels;
    auto it = labels.find(label);
    // A label that was never registered counts as local.
    return it != labels.end() && it->second;
}

void Content::RegisterScene(std::string key, std::string label, SceneBuilder builder, bool inBuild) {
    // The key is copied here first; the next line moves it away, so the order matters.
    SceneManager::RegisterScene(key, std::move(builder), inBuild);
    ContentState::Get().entries[std::move(key)] = Entry{EntryKind::Scene, std::move(label), nullptr};
}

// The wrapper turns the builder's GameObject pointer into the Object pointer that MakeAsset
// expects. The builder runs when the template is first loaded, and later loads share its result
// until it is released.
void Content::RegisterTemplate(std::string key, std::string label, std::function<GameObject*()> builder) {
    ContentState::Get().entries[std::move(key)] =
        Entry{EntryKind::Template, std::move(label), [builder = std::move(builder)]() -> Object* { return builder(); }};
}

void Content::RegisterAsset(std::string key, std::string label, std::function<Object*()> factory) {
    ContentState::Get().entries[std::move(key)] = Entry{EntryKind::Asset, std::move(label), std::move(factory)};
}

void Content::RegisterDecoderInternal(
    std::type_index type, std::function<Object*(std::span<const std::uint8_t>, const std::string&)> decoder) {
    ContentState::Get().decoders[type] = std::move(decoder);
}

// Registrations come before the catalog. The result is empty for an unknown key, and also for a
// bundled key while no catalog is loaded.
std::string Content::LabelOfKey(std::string_view key) {
    auto& s = ContentState::Get();
    auto it = s.entries.find(key);
    if (it != s.entries.end()) return it->second.label;
    if (s.catalog)
        if (const BundleInfo* b = s.catalog->BundleOfKey(key)) return b->label;
    return {};
}

// Loads a registered scene, fetching its label's missing bundles first when the label is remote.
// The priority is ignored, and activateOnLoad set to false brings only a warning.
ContentHandle Content::LoadSceneAsync(std::string key, LoadSceneMode mode, bool activateOnLoad, int /*priority*/) {
    auto& s = ContentState::Get();
    s.EnsureSystem();
    auto op = std::make_shared<ContentOperation>();
    op->debugName_ = key;
    auto entry = s.entries.find(key);
    if (entry == s.entries.end() || entry->second.kind != EntryKind::Scene) {
        ContentState::FailLater(op, "no scene is registered under \"" + key + "\"");
        return op;
    }
    if (!activateOnLoad) Debug::LogWarning("content: scenes are always activated when loaded");
    // Captures by value because it may run long after this function has returned, once the catalog
    // and the downloads are through.
    auto loadNow = [op, key, mode] {
        auto scene = SceneManager::LoadSceneAsync(key, mode);
        if (!scene) {
            ContentState::Fail(op, "scene \"" + key + "\" could not be loaded");
            return;
        }
        scene->OnCompleted([op](AsyncOperation&) { ContentState::Succeed(op); });
    };
    std::string label = entry->second.label;
    if (!IsRemoteLabel(label)) {
        loadNow();
        return op;
    }
    s.WithCatalog([op, label, loadNow](const RemoteCatalog* catalog, const std::string& error) {
        if (!catalog) return ContentState::Fail(op, error);
        auto& state = ContentState::Get();
        auto missing = state.MissingBundles(*catalog, label);
        if (missing.empty()) return loadNow();
        // The job gets no handle, since the scene must still load after the files arrive; loadNow
        // completes the handle, or the failure branch does.
        state.Download(label, std::move(missing), nullptr, [op, loadNow](bool ok, const std::string& why) {
            if (ok) loadNow();
            else ContentState::Fail(op, why);
        });
    });
    return op;
}

ContentHandle Content::LoadAssetInternal(std::string key, std::type_index type, bool (*isType)(Object*)) {
    auto& s = ContentState::Get();
    s.EnsureSystem();
    auto op = std::make_shared<ContentOperation>();
    op->debugName_ = key;
    op->assetKey_ = key;
    // The last step of every path below: makes or finds the asset, tests its type, counts the
    // handle and completes it.
    auto finish = [op, key, type, isType] {
        auto& state = ContentState::Get();
        Result<Object*> made = state.MakeAsset(key, type);
        if (!made) return ContentState::Fail(op, made.error());
        Object* asset = *made;
        // Needed because an asset made earlier is returned whatever type was asked for. The count
        // is raised only after this test, so a failed handle owes nothing in Release.
        if (!isType(asset)) return ContentState::Fail(op, "\"" + key + "\" is not of the requested type");
        state.assets[key].references++;
        op->result_.ResetTo(asset);
        op->debugName_ = asset->name;
        ContentState::Succeed(op);
    };
    auto entry = s.entries.find(key);
    // A factory needs no download, even under a remote label. A key with no entry goes to the
    // catalog, which may know it.
    if (entry != s.entries.end() && (entry->second.factory || !IsRemoteLabel(entry->second.label))) {
        PostToMainThread(finish);
        return op;
    }
    s.WithCatalog([op, key, finish](const RemoteCatalog* catalog, const std::string& error) {
        if (!catalog) return ContentState::Fail(op, error);
        const BundleInfo* bundle = catalog->BundleOfKey(key);
        if (!bundle) return ContentState::Fail(op, "no content is registered under \"" + key + "\"");
        auto& state = ContentState::Get();
        // One cached bundle is enough for this key. Otherwise everything missing for the label is
        // fetched, because later requests join the job by label.
        if (state.cache().IsCached(*bundle)) return finish();
        state.Download(bundle->label, state.MissingBundles(*catalog, bundle->label), nullptr,
                   [op, finish](bool ok, const std::string& why) {
                       if (ok) finish();
                       else ContentState::Fail(op, why);
                   });
    });
    return op;
}

// Answers at once from memory, factories and cached bundles and never contacts the server. A
// bundle that is known but not cached gives null without a warning; other failures are logged.
Object* Content::LoadAssetNowInternal(std::string_view key, std::type_index type) {
    auto& s = ContentState::Get();
    s.LoadKeptCatalog();
    if (s.catalog) {
        if (const BundleInfo* bundle = s.catalog->BundleOfKey(key); bundle && !s.cache().IsCached(*bundle)) return nullptr;
    }
    Result<Object*> made = s.MakeAsset(key, type);
    if (!made) Debug::LogWarning("content: " + std::string(key) + ": " + made.error());
    return made.value_or(nullptr);
}

ContentHandle Content::GetDownloadSizeAsync(std::string label) {
    auto& s = ContentState::Get();
    s.EnsureSystem();
    auto op = std::make_shared<ContentOperation>();
    op->debugName_ = label;
    if (!IsRemoteLabel(label)) {
        ContentState::SucceedLater(op);
        return op;
    }
    s.WithCatalog([op, label](const RemoteCatalog* catalog, const std::string& error) {
        if (!catalog) return ContentState::Fail(op, error);
        if (!catalog->HasLabel(label)) return ContentState::Fail(op, "the content catalog has no label \"" + label + "\"");
        // Only missing bundles count: with sizes 300, 100 and 50 and the first one cached, the
        // result is 150.
        const std::optional<std::int64_t> total = SumOfSizes(ContentState::Get().MissingBundles(*catalog, label));
        if (!total) return ContentState::Fail(op, "the sizes of \"" + label + "\" add up beyond what can be downloaded");
        op->downloadSize_ = *total;
        ContentState::Succeed(op);
    });
    return op;
}

ContentHandle Content::DownloadDependenciesAsync(std::string label, bool autoReleaseHandle) {
    auto& s = ContentState::Get();
    s.EnsureSystem();
    auto op = std::make_shared<ContentOperation>();
    op->debugName_ = label;
    // Attached before any path below can complete the handle. The handle has no asset key, so
    // releasing it just marks it invalid.
    if (autoReleaseHandle)
        op->OnCompleted([](AsyncOperation& done) {
            Content::Release(std::static_pointer_cast<ContentOperation>(done.shared_from_this()));
        });
    if (!IsRemoteLabel(label)) {
        // A registered local label has nothing to fetch and succeeds; an unregistered one is
        // reported as unknown.
        if (s.labels.count(label) == 0) ContentState::FailLater(op, "unknown content label \"" + label + "\"");
        else ContentState::SucceedLater(op);
        return op;
    }
    s.WithCatalog([op, label](const RemoteCatalog* catalog, const std::string& error) {
        if (!catalog) return ContentState::Fail(op, error);
        if (!catalog->HasLabel(label)) return ContentState::Fail(op, "the content catalog has no label \"" + label + "\"");
        auto& state = ContentState::Get();
        auto missing = state.MissingBundles(*catalog, label);
        if (missing.empty()) return ContentState::Succeed(op);
        // Here the handle itself joins the job, so it shows the progress and FinishJob completes
        // it.
        state.Download(label, std::move(missing), op, nullptr);
    });
    return op;
}

ContentHandle Content::LoadResourceLocationsAsync(std::string labelOrKey) {
    auto& s = ContentState::Get();
    s.EnsureSystem();
    auto op = std::make_shared<ContentOperation>();
    op->debugName_ = labelOrKey;
    // Gathers registered entries first, then keys listed in the catalog, matching the text as a
    // label or as a key. A key known to both is listed once from each.
    auto collect = [op, labelOrKey](const RemoteCatalog* catalog) {
        auto& state = ContentState::Get();
        std::vector<std::string> labelBundles;
        if (catalog)
            for (const BundleInfo* b : catalog->BundlesOfLabel(labelOrKey)) labelBundles.push_back(b->name);
        for (const auto& [key, entry] : state.entries) {
            if (key != labelOrKey && entry.label != labelOrKey) continue;
            std::vector<std::string> deps;
            if (catalog && IsRemoteLabel(entry.label))
                for (const BundleInfo* b : catalog->BundlesOfLabel(entry.label)) deps.push_back(b->name);
            op->locations_.push_back({key, key, std::move(deps)});
        }
        if (catalog) {
            for (const BundleInfo& b : catalog->bundles()) {
                bool byLabel = b.label == labelOrKey;
                // A catalog location reads bundle name, slash, key, as in ui_1/logo, and depends
                // on that one bundle. A registered remote entry depends on all bundles of its
                // label.
                for (const auto& key : b.keys)
                    if (byLabel || key == labelOrKey) op->locations_.push_back({key, b.name + "/" + key, {b.name}});
            }
        }
        ContentState::Succeed(op);
    };
    // A name found in neither table may still be in the catalog, so it takes the remote path too.
    bool remote = IsRemoteLabel(labelOrKey) || IsRemoteLabel(LabelOfKey(labelOrKey)) ||
                  (s.entries.find(labelOrKey) == s.entries.end() && s.labels.count(labelOrKey) == 0);
    if (!remote) {
        PostToMainThread([collect] { collect(nullptr); });
        return op;
    }
    // The error is dropped on purpose of the lookup: without a catalog it still succeeds, with the
    // registered entries alone.
    s.WithCatalog([collect](const RemoteCatalog* catalog, const std::string&) { collect(catalog); });
    return op;
}

void Content::Release(const ContentHandle& handle) {
    if (!handle || !handle->valid_) return;
    // Cleared first, so releasing the same handle twice lowers the count once.
    handle->valid_ = false;
    if (handle->assetKey_.empty() || handle->status_ != ContentStatus::Succeeded) return;
    auto& s = ContentState::Get();
    auto it = s.assets.find(handle->assetKey_);
    if (it == s.assets.end()) return;
    // With two handles on one asset the first release leaves 1 and the second reaches 0. The
    // object is then destroyed if it still exists, and the entry goes, so the next load makes it
    // anew.
    if (--it->second.references <= 0) {
        if (Object* o = it->second.object.object()) Object::Destroy(o);
        s.assets.erase(it);
    }
}

// Removes files only; assets already made from the bundle stay loaded until they are released.
bool Content::ClearDependencyCache(std::string_view bundleName) {
    return BundleCache(cacheRoot()).Clear(bundleName);
}

} // namespace engine
