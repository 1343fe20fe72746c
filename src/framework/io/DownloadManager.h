#pragma once
// HTTP GET downloads straight into files, polled once per frame.
//
// A DownLoader wraps one request whose body goes to a file (through "<path>.part", moved into
// place only on success, so a failed download leaves no partial file). DownloadManager starts
// downloads, ticks the running ones and keeps finished downloaders in a pool: a freed one keeps
// its address, path, progress and flags until it is handed out again. DownloadQueue downloads
// a list of files one after another with one overall progress.
//
// Addresses go through the engine's URL policy: https with verified certificates, plain http
// only to a loopback host.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/HttpOperation.h"
#include "src/framework/core/Enumerator.h"
#include "src/framework/core/IResettable.h"

namespace Game::Shapes::Engine::Common {

class DownLoader final : public IResettable {
public:
    // The request's fixed headers, in order.
    static const std::vector<std::pair<std::string, std::string>>& RequestHeaders();

    void Create(std::string theUrl, std::string theFilePath);
    bool SendRequest();
    void Update(float theDelta);
    bool Abort();
    // Waits one tick at a time until done.
    RoutinePtr WaitWhenDone();

    const std::string& Url() const { return mUrl; }
    const std::string& FilePath() const { return mFilePath; }
    std::string FileName() const;
    const engine::HttpRequest* Request() const { return mRequest.get(); }
    float Progress() const { return mProgress; }
    bool IsDone() const { return mIsDone; }
    bool IsFail() const { return mIsFail; }
    bool IsComplete() const { return mIsDone && !mIsFail; }
    bool IsSent() const { return mAsyncOperation != nullptr; }

    engine::Event<DownLoader*>& ProgressEvent() { return mProgressEvent; }
    engine::Event<DownLoader*>& DoneEvent() { return mDoneEvent; }

    void Expose() override;
    // Forgets the request, the operation and the handlers; keeps address, path and flags.
    void Dispose() override;

private:
    std::string mUrl;
    std::string mFilePath;
    std::unique_ptr<engine::HttpRequest> mRequest;
    std::shared_ptr<engine::HttpOperation> mAsyncOperation;
    float mProgress = 0;
    bool mIsFail = false;
    bool mIsDone = false;
    engine::Event<DownLoader*> mProgressEvent;
    engine::Event<DownLoader*> mDoneEvent;
};

class DownloadManager {
public:
    DownloadManager() = default;
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

    // A started download, or null when it could not be sent. Subscribe to its events after
    // this call; its first progress and completion show in the next Update.
    DownLoader* Download(const std::string& theUrl, const std::string& theFilePath);
    void Update(float theDelta);
    void AbortAll();

    DownLoader* AllocateNode();
    bool FreeNode(DownLoader* theItem);

    int RunningCount() const { return static_cast<int>(mItems.size()); }
    int SpareCount() const { return static_cast<int>(mPool.size()); }
    int MadeCount() const { return static_cast<int>(mAll.size()); }

private:
    std::list<DownLoader*> mItems; // running, in start order
    std::list<DownLoader*> mPool;  // spare
    std::vector<std::unique_ptr<DownLoader>> mAll;
};

class DownloadQueue final : public IResettable {
public:
    struct Item {
        std::string FileUrl;
        std::string FilePath;
    };

    explicit DownloadQueue(DownloadManager* theManager) : mDownloadManager(theManager) {}
    ~DownloadQueue() override;

    void Add(std::string theFileUrl, std::string theFilePath) { mQueue.push_back({std::move(theFileUrl), std::move(theFilePath)}); }
    void Clear() { mQueue.clear(); }
    // False while running, without a manager, or without items.
    bool Download();
    void Abort();
    float Progress() const { return mProgress; }
    bool IsFail() const { return mIsFail; }
    bool IsRunning() const { return mDownLoader != nullptr; }

    engine::Event<DownloadQueue*>& ProgressEvent() { return mProgressEvent; }
    engine::Event<DownloadQueue*>& DoneEvent() { return mDoneEvent; }

    void Expose() override;
    void Dispose() override;

private:
    bool DownloadRaw();
    void OnProgress(DownLoader* theLoader);
    void OnDone(DownLoader* theLoader);
    void Forget();

    std::vector<Item> mQueue;
    int mIndex = 0;
    float mProgress = 0;
    float mProgressAddend = 0;
    float mProgressFactor = 1;
    bool mIsFail = false;
    DownloadManager* mDownloadManager;
    DownLoader* mDownLoader = nullptr;
    engine::Event<DownloadQueue*> mProgressEvent;
    engine::Event<DownloadQueue*> mDoneEvent;
};

} // namespace Game::Shapes::Engine::Common
