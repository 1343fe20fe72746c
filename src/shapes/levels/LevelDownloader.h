#pragma once
// Fetches the three level files from the level server at start-up. Each goes into its ".tmp"
// file, which replaces the level file only when the download succeeded and the body reads as a
// level file; a failed or damaged download leaves the level file as it was.

#include <functional>
#include <string>

#include "src/framework/core/CoroutineManager.h"
#include "src/framework/io/DownloadManager.h"
#include "src/shapes/settings/Config.h"

namespace Game::Shapes::Levels {

class LevelDownloader {
public:
    LevelDownloader(Engine::Common::CoroutineManager* theCoroutineManager, Engine::Common::DownloadManager* theDownloadManager,
                    const Settings::Config* theConfig);

    // One routine per file on the scheduler, colours, sizes, names.
    LevelDownloader& DownloadFiles();
    // Runs once when the last started download has finished, or, when none could be started,
    // once every routine has tried.
    LevelDownloader& OnDone(std::function<void()> theAction);

    int DownloadingFileCount() const { return mDownloadingFileCount; }

private:
    Engine::Common::Enumerator Download(std::string theUrl, std::string theFileName, std::string theTempName);
    void Finish();

    Engine::Common::CoroutineManager* mCoroutineManager;
    Engine::Common::DownloadManager* mDownloadManager;
    const Settings::Config* mConfig;
    int mDownloadingFileCount = 0;
    int mRoutinesStarting = 0; // routines that have not yet tried to start their download
    std::function<void()> mDoneAction;
};

// Start-up: when downloading is on and the device online, download and then restore what is
// missing; otherwise restore every built-in copy. The ready action runs on a later tick.
void UpdateLevelFiles(LevelDownloader& theDownloader, const Settings::Config& theConfig, bool theIsOnline,
                      Engine::Common::CoroutineManager& theCoroutineManager, std::function<void()> theReady);

} // namespace Game::Shapes::Levels
