/*
 * Runs file downloads by polling. The manager's Update ticks the running loaders; a loader raises
 * its progress and done events from inside that tick, and a queue listens to them to start its
 * next file. Loaders move from the pool to the running list and back, with Expose at the start of
 * a use and Dispose at its end. The tick frees a finished loader after its done event, so handlers
 * still see it intact.
 */
#include "src/framework/io/DownloadManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/net/HttpClient.h"

namespace Game::Shapes::Engine::Common {

// ---- DownLoader ----

const std::vector<std::pair<std::string, std::string>>& DownLoader::RequestHeaders() {
    static const std::vector<std::pair<std::string, std::string>> headers = {
        {"Accept", "*/*"},
        {"Accept-Language", "en-US"},
        {"Content-Language", "en-US"},
        {"Accept-Encoding", "deflate"},
        {"User-Agent", "runscope/0.1"},
    };
    return headers;
}

void DownLoader::Create(std::string theUrl, std::string theFilePath) {
    mUrl = std::move(theUrl);
    mFilePath = std::move(theFilePath);
    mRequest = std::make_unique<engine::HttpRequest>(engine::HttpRequest::Get(mUrl));
    mRequest->headers = RequestHeaders();
    mRequest->downloadPath = mFilePath;
    // Dropping the old operation makes IsSent false until SendRequest stores a new one.
    mAsyncOperation.reset();
}

bool DownLoader::SendRequest() {
    // There is no request before Create or after Dispose.
    if (!mRequest) return false;
    mAsyncOperation = engine::HttpClient::Send(*mRequest);
    return mAsyncOperation != nullptr;
}

void DownLoader::Update(float /*theDelta*/) {
    if (!mAsyncOperation || mIsDone) return;
    const float progress = mAsyncOperation->progress();
    // Progress is compared before completion, so a last change is announced ahead of the done
    // event.
    if (progress != mProgress) {
        mProgress = progress;
        mProgressEvent.Raise(this);
    }
    if (!mAsyncOperation->isDone()) return;
    // Set before the event so that handlers see the final state; it also makes later ticks return
    // early, which keeps the done event to one per use.
    mIsDone = true;
    if (!mAsyncOperation->succeeded()) {
        std::string error = mAsyncOperation->error();
        // Without an error text the status code stands in, for example "HTTP 404".
        if (error.empty()) error = "HTTP " + std::to_string(mAsyncOperation->responseCode());
        engine::Debug::LogWarning(engine::Format("Url={0} Error={1}", mUrl, error));
        mIsFail = true;
    }
    mDoneEvent.Raise(this);
}

bool DownLoader::Abort() {
    if (!mAsyncOperation) return false;
    // The flags stay as they are here; Update still announces the end once the operation reports
    // that it is done.
    mAsyncOperation->Abort();
    return true;
}

namespace {
class WaitDone final : public IEnumerator {
public:
    explicit WaitDone(const DownLoader* loader) : loader_(loader) {}
    bool MoveNext() override { return !loader_->IsDone(); }
    RoutinePtr Current() const override { return nullptr; }

private:
    // Not owned: the loader must outlive the routine that waits on it.
    const DownLoader* loader_;
};
} // namespace

RoutinePtr DownLoader::WaitWhenDone() { return std::make_shared<WaitDone>(this); }

std::string DownLoader::FileName() const { return std::filesystem::path(mFilePath).filename().string(); }

// Handlers and request are not touched, because Dispose has already dropped them or the loader is
// new.
void DownLoader::Expose() {
    mUrl.clear();
    mFilePath.clear();
    mProgress = 0;
    mIsDone = false;
    mIsFail = false;
}

void DownLoader::Dispose() {
    mRequest.reset();
    mAsyncOperation.reset();
    mProgressEvent.Clear();
    mDoneEvent.Clear();
}

// ---- DownloadManager ----

DownLoader* DownloadManager::Download(const std::string& theUrl, const std::string& theFilePath) {
    DownLoader* loader = AllocateNode();
    loader->Create(theUrl, theFilePath);
    if (!loader->SendRequest()) {
        // The loader is not in mItems yet, so FreeNode accepts it and it returns to the pool.
        FreeNode(loader);
        return nullptr;
    }
    mItems.push_back(loader);
    return loader;
}

void DownloadManager::Update(float theDelta) {
    for (auto it = mItems.begin(); it != mItems.end();) {
        // Taken before the tick because the current element may be erased below.
        auto next = std::next(it);
        DownLoader* loader = *it;
        loader->Update(theDelta);
        if (loader->IsDone()) {
            // The erase must come first, since FreeNode refuses a loader that is still listed as
            // running.
            mItems.erase(it);
            FreeNode(loader);
        }
        it = next;
    }
}

void DownloadManager::AbortAll() {
    // Aborted loaders stay in mItems until Update sees them done and frees them.
    for (DownLoader* loader : mItems) loader->Abort();
}

DownLoader* DownloadManager::AllocateNode() {
    DownLoader* loader;
    if (!mPool.empty()) {
        loader = mPool.front();
        mPool.pop_front();
    } else {
        // mAll owns the loaders and is not trimmed here, so their addresses hold while the manager
        // lives; the two lists only borrow them.
        mAll.push_back(std::make_unique<DownLoader>());
        loader = mAll.back().get();
    }
    loader->Expose();
    return loader;
}

bool DownloadManager::FreeNode(DownLoader* theItem) {
    if (!theItem) return false;
    if (std::find(mItems.begin(), mItems.end(), theItem) != mItems.end()) return false;
    // A second free is refused, which keeps one loader from being handed out to two downloads.
    if (std::find(mPool.begin(), mPool.end(), theItem) != mPool.end()) return false;
    mPool.push_back(theItem);
    theItem->Dispose();
    return true;
}

// ---- DownloadQueue ----

DownloadQueue::~DownloadQueue() { Forget(); }

bool DownloadQueue::Download() {
    // A set mDownLoader doubles as the running flag. The empty check also protects the division
    // below and the first index in DownloadRaw.
    if (mDownLoader || !mDownloadManager || mQueue.empty()) return false;
    mIsFail = false;
    mIndex = 0;
    mProgress = 0;
    mProgressAddend = 0;
    mProgressFactor = 1.0f / static_cast<float>(mQueue.size());
    return DownloadRaw();
}

bool DownloadQueue::DownloadRaw() {
    const Item& item = mQueue[static_cast<std::size_t>(mIndex)];
    std::error_code ec;
    // The error_code overloads report file system errors through ec instead of throwing; the
    // result is not examined, and the download is tried anyway.
    if (std::filesystem::exists(item.FilePath, ec)) std::filesystem::remove(item.FilePath, ec);
    mDownLoader = mDownloadManager->Download(item.FileUrl, item.FilePath);
    if (!mDownLoader) return false;
    // Removing before adding keeps a single subscription per handler.
    mDownLoader->ProgressEvent().Remove(this, &DownloadQueue::OnProgress);
    mDownLoader->ProgressEvent().Add(this, &DownloadQueue::OnProgress);
    mDownLoader->DoneEvent().Remove(this, &DownloadQueue::OnDone);
    mDownLoader->DoneEvent().Add(this, &DownloadQueue::OnDone);
    return true;
}

void DownloadQueue::OnProgress(DownLoader* theLoader) {
    // With four files the factor is 0.25, so the second file at half gives 0.25 + 0.5 * 0.25 =
    // 0.375.
    mProgress = mProgressAddend + theLoader->Progress() * mProgressFactor;
    mProgressEvent.Raise(this);
}

void DownloadQueue::OnDone(DownLoader* theLoader) {
    if (theLoader->IsFail()) {
        std::error_code ec;
        const std::string& path = mQueue[static_cast<std::size_t>(mIndex)].FilePath;
        if (std::filesystem::exists(path, ec)) std::filesystem::remove(path, ec);
        mIsFail = true;
        engine::Debug::LogWarning(engine::Format("Url={0} Fail={1}", theLoader->Url(), theLoader->IsFail()));
        // Forgetting before the event leaves the queue idle, so a done handler may call Download
        // again.
        Forget();
        mDoneEvent.Raise(this);
        return;
    }
    ++mIndex;
    if (mIndex < static_cast<int>(mQueue.size())) {
        mProgressAddend = static_cast<float>(mIndex) / static_cast<float>(mQueue.size());
        // This must precede DownloadRaw: run afterwards, it would unsubscribe from the new loader
        // and clear the pointer to it.
        Forget();
        DownloadRaw(); // a next item that cannot start ends the queue without its done event
        return;
    }
    Forget();
    mDoneEvent.Raise(this);
}

void DownloadQueue::Forget() {
    if (!mDownLoader) return;
    mDownLoader->ProgressEvent().Remove(this, &DownloadQueue::OnProgress);
    mDownLoader->DoneEvent().Remove(this, &DownloadQueue::OnDone);
    mDownLoader = nullptr;
}

void DownloadQueue::Abort() {
    if (mDownLoader) mDownLoader->Abort();
}

// Resets the counters and the fail flag; the listed files and the handlers stay.
void DownloadQueue::Expose() {
    mIndex = 0;
    mProgress = 0;
    mProgressAddend = 0;
    mProgressFactor = 1;
    mIsFail = false;
}

void DownloadQueue::Dispose() {
    mQueue.clear();
    mProgressEvent.Clear();
    mDoneEvent.Clear();
}

} // namespace Game::Shapes::Engine::Common
