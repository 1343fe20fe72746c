#pragma once
// The shapes game's start-up object. It makes and registers the game's services, brings the level
// files up to date, then switches to the shapes main menu; afterwards it survives scene loads,
// ticks the framework's bundle loader, scheduler and downloads each frame, and opens the screen
// of each shapes scene once that scene has loaded. Only one kernel lives at a time.

#include <memory>
#include <string>

#include "engine/content/AssetReference.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "src/foundation/Prefs.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/CoroutineManager.h"
#include "src/framework/io/DownloadManager.h"
#include "src/framework/io/FileEx.h"
#include "src/framework/ui/FormManager.h"
#include "src/shapes/kernel/KernelServices.h"
#include "src/shapes/kernel/SceneLoader.h"
#include "src/shapes/levels/LevelDownloader.h"
#include "src/shapes/settings/Config.h"

namespace Game::Shapes {

class Kernel : public engine::Behaviour {
public:
    // Set by the scene.
    engine::AssetReference ExtraGame;
    engine::AssetReference MainGame;
    engine::AssetReference MainMenu;
    engine::AssetReference Menu;
    Settings::Config mConfig;
    engine::Ref<Engine::UI::FormSettings> mFormSettings;
    engine::Ref<engine::GameObject> mSfxTemplate;
    engine::Ref<engine::GameObject> mVoiceTemplate;
    engine::Ref<engine::GameObject> mMusicTemplate;
    std::shared_ptr<KernelServices> mServices;

    static Kernel* Singleton() { return sSingleton.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadAndStart();
    void OnSceneLoadBegin(Engine::Common::SceneLoader* theLoader);
    void OnSceneLoaded(Engine::Common::SceneLoader* theLoader);
    void DestroyAll();

    Engine::UI::FormManager* FormManager() const { return mFormManager; }
    void DropFormManager() { mFormManager = nullptr; }
    Engine::Common::SceneLoader* SceneLoader() const { return mSceneLoader.get(); }
    Engine::Audio::AudioManager* SfxManager() const { return mSfxManager.get(); }
    Engine::Audio::AudioManager* VoiceManager() const { return mVoiceManager.get(); }
    Engine::Audio::AudioManager* MusicManager() const { return mMusicManager.get(); }
    Engine::Common::CoroutineManager* CoroutineManager() const { return mCoroutineManager.get(); }
    Engine::Common::DownloadManager* DownloadManager() const { return mDownloadManager.get(); }
    Levels::LevelDownloader* LevelDownloader() const { return mLevelDownloader.get(); }
    Prefs::Data* UserPreferences() const { return mUserPreferences.get(); }

private:
    engine::Ref<Engine::Audio::AudioManager> MakeChannel(const engine::Ref<engine::GameObject>& theTemplate);
    void RegisterServices();

    static inline engine::Ref<Kernel> sSingleton;

    Engine::UI::FormManager* mFormManager = nullptr;
    engine::Ref<engine::EventSystem> mEventSystem;
    engine::Ref<Engine::Common::SceneLoader> mSceneLoader;
    engine::Ref<Engine::Audio::AudioManager> mSfxManager;
    engine::Ref<Engine::Audio::AudioManager> mVoiceManager;
    engine::Ref<Engine::Audio::AudioManager> mMusicManager;
    std::shared_ptr<Engine::IO::AssetBundleManager> mAssetBundleManager;
    std::shared_ptr<Engine::Common::CoroutineManager> mCoroutineManager;
    std::shared_ptr<Engine::Common::DownloadManager> mDownloadManager;
    std::shared_ptr<Settings::Config> mConfigService;
    std::shared_ptr<Levels::LevelDownloader> mLevelDownloader;
    std::shared_ptr<Prefs::Data> mUserPreferences;
    bool mDuplicate = false;
};

} // namespace Game::Shapes
