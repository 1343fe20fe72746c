/*
 * Runs one coroutine per level file and calls a single done action when they have all come to an
 * end. Two counters carry the state between the routines: those that have yet to try their
 * download, and the downloads still running. UpdateLevelFiles picks between this path and the
 * built-in copies, and in both cases hands the ready action to the scheduler.
 */
#include "src/shapes/levels/LevelDownloader.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Debug.h"
#include "src/framework/io/FileEx.h"
#include "src/framework/io/Stream.h"
#include "src/shapes/data/Levels.h"
#include "src/shapes/levels/LevelFiles.h"
#include "src/shapes/levels/LevelsRestorer.h"

namespace Game::Shapes::Levels {

namespace {

using Engine::Common::Enumerator;
using Engine::IO::PathEx;

// The whole body must read as a level file; a cut or garbled reply is kept out.
bool IsLevelFile(const std::string& path) {
    // The stream is closed before returning, as the caller renames this same file next.
    Data::Levels levels;
    auto in = Engine::IO::FileEx::OpenRead(path);
    if (!in) return false;
    const bool ok = levels.Read(*in);
    in->Close();
    return ok;
}

} // namespace

LevelDownloader::LevelDownloader(Engine::Common::CoroutineManager* theCoroutineManager,
                                 Engine::Common::DownloadManager* theDownloadManager, const Settings::Config* theConfig)
    : mCoroutineManager(theCoroutineManager), mDownloadManager(theDownloadManager), mConfig(theConfig) {}

LevelDownloader& LevelDownloader::DownloadFiles() {
    mDownloadingFileCount = 0;
    // The addresses pair with kLevelFiles by index, so both must keep the order colours, sizes,
    // names.
    const std::string urls[] = {mConfig->ColorGameUrl, mConfig->SizeGameUrl, mConfig->NameGameUrl};
    mRoutinesStarting = static_cast<int>(kLevelFiles.size());
    for (std::size_t i = 0; i < kLevelFiles.size(); ++i)
        mCoroutineManager->Start(Download(urls[i], kLevelFiles[i].fileName, kLevelFiles[i].tempName));
    return *this;
}

LevelDownloader& LevelDownloader::OnDone(std::function<void()> theAction) {
    mDoneAction = std::move(theAction);
    return *this;
}

// Routines call this as they end, and the last one gets through. If the first download starts and
// the other two can't, the third routine sees 1 running and 0 starting and returns; the action
// waits for the first to finish.
void LevelDownloader::Finish() {
    if (mDownloadingFileCount > 0 || mRoutinesStarting > 0) return;
    // Moved out and cleared before the call, so it runs once and may itself set a new action.
    auto action = std::move(mDoneAction);
    mDoneAction = nullptr;
    if (action) action();
}

Enumerator LevelDownloader::Download(std::string theUrl, std::string theFileName, std::string theTempName) {
    // Yielding first puts the work off, so the OnDone chained after DownloadFiles has stored its
    // action before Finish can run.
    co_yield nullptr;

    const std::string dir = LevelsPath();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string tempPath = PathEx::Combine(dir, theTempName);
    // A leftover from an earlier run must not be mistaken for this download's body.
    std::filesystem::remove(tempPath, ec);
    Engine::Common::DownLoader* loader = mDownloadManager->Download(theUrl, tempPath);
    --mRoutinesStarting;
    if (!loader) {
        // Nothing was started by any routine: start-up still goes on.
        Finish();
        co_return;
    }
    // No yield stands between the two counter changes, so another routine can't see this one as
    // neither starting nor running.
    ++mDownloadingFileCount;
    co_yield loader->WaitWhenDone();

    if (!loader->IsFail()) {
        const std::string levelPath = PathEx::Combine(dir, theFileName);
        if (IsLevelFile(tempPath)) {
            // A rename replaces the old file in one step.
            std::filesystem::rename(tempPath, levelPath, ec);
            if (ec) engine::Debug::LogWarningFormat("Can't replace level file '{0}'", levelPath);
        } else {
            engine::Debug::LogWarningFormat("Damaged level file from '{0}'", theUrl);
        }
    }
    --mDownloadingFileCount;
    Finish();
}

void UpdateLevelFiles(LevelDownloader& theDownloader, const Settings::Config& theConfig, bool theIsOnline,
                      Engine::Common::CoroutineManager& theCoroutineManager, std::function<void()> theReady) {
    if (!theConfig.DownloadLevels || !theIsOnline) {
        engine::Debug::Log("Restore levels from reserve");
        LevelsRestorer::RestoreFiles();
        theCoroutineManager.StartAction(std::move(theReady));
        return;
    }
    engine::Debug::Log("Download Levels Start");
    theDownloader.DownloadFiles().OnDone([manager = &theCoroutineManager, ready = std::move(theReady)] {
        engine::Debug::Log("Download Levels Complete");
        // Runs before the ready action, so files that failed to arrive are filled in from the
        // built-in copies first.
        LevelsRestorer::TryRestoreFiles();
        manager->StartAction(ready);
    });
}

} // namespace Game::Shapes::Levels
