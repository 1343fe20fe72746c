/*
 * Brings the shapes game up, runs its services and takes them down again. Awake creates and
 * registers the services, shows the loading form and starts the level file update; its callback,
 * LoadAndStart, switches to the main menu scene. Each finished scene load then reaches
 * OnSceneLoaded, which shows the form that goes with the scene. Update passes the frames on to the
 * managers, and DestroyAll ends it all when the player leaves.
 */
#include "src/shapes/kernel/Kernel.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Misc.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shell/sceneloading/BackButtonHandler.h"

namespace Game::Shapes {

using Engine::Common::IoC;

// Null means the scene has no form of its own. A null name is read as empty, since a std::string
// can't be built from a null pointer.
const char* FormOfScene(const char* theSceneName) {
    const std::string name = theSceneName ? theSceneName : "";
    if (name == Scenes::MainMenu) return "MainMenu";
    if (name == Scenes::MainGame) return "MainGame";
    if (name == Scenes::ExtraGame) return "ExtraGame";
    return nullptr;
}

// Gives an empty reference when the template is unset or carries no AudioManager; RegisterServices
// then leaves that channel out.
engine::Ref<Engine::Audio::AudioManager> Kernel::MakeChannel(const engine::Ref<engine::GameObject>& theTemplate) {
    engine::GameObject* prefab = theTemplate.get();
    if (!prefab) return {};
    engine::GameObject* channel = engine::Instantiate(prefab);
    auto* manager = channel->GetComponent<Engine::Audio::AudioManager>();
    if (!manager) {
        engine::Object::Destroy(channel);
        return {};
    }
    engine::DontDestroyOnLoad(channel);
    return manager;
}

void Kernel::Awake() {
    engine::FrameSettings::SetTargetFrameRate(60);
    if (sSingleton) {
        // Destroy takes effect later, so Start and Update may still run on this copy; the flag
        // makes them return at once.
        mDuplicate = true;
        engine::Object::Destroy(gameObject());
        return;
    }
    sSingleton = this;
    engine::DontDestroyOnLoad(gameObject());
    engine::tween::Init();

    mSceneLoader = gameObject()->GetComponent<Engine::Common::SceneLoader>();
    // Subscribed before the first scene switch, because the main menu's form is shown from the
    // load end event.
    if (auto* loader = mSceneLoader.get()) {
        loader->LoadEndEvent().Remove(this, &Kernel::OnSceneLoaded);
        loader->LoadEndEvent().Add(this, &Kernel::OnSceneLoaded);
        loader->LoadBeginEvent().Remove(this, &Kernel::OnSceneLoadBegin);
        loader->LoadBeginEvent().Add(this, &Kernel::OnSceneLoadBegin);
    }
    if (engine::GameObject* events = engine::GameObject::Find("EventSystem")) {
        mEventSystem = events->GetComponent<engine::EventSystem>();
        engine::DontDestroyOnLoad(events);
    }
    mSfxManager = MakeChannel(mSfxTemplate);
    mVoiceManager = MakeChannel(mVoiceTemplate);
    mMusicManager = MakeChannel(mMusicTemplate);

    // Needs the event system found above.
    mFormManager = Engine::UI::FormManager::GetInstance(mEventSystem.get(), mFormSettings.get());

    mAssetBundleManager = std::make_shared<Engine::IO::AssetBundleManager>();
    mCoroutineManager = std::make_shared<Engine::Common::CoroutineManager>();
    mDownloadManager = std::make_shared<Engine::Common::DownloadManager>();
    mConfigService = std::make_shared<Settings::Config>(mConfig);
    // The downloader gets raw pointers, so the three services must be created before it and are
    // kept alive by the kernel's own members.
    mLevelDownloader =
        std::make_shared<Levels::LevelDownloader>(mCoroutineManager.get(), mDownloadManager.get(), mConfigService.get());
    mUserPreferences = std::make_shared<Prefs::Data>(Prefs::Load("user", false));

    // Comes before the loading form and the level update, so code run by either can find the
    // services.
    RegisterServices();

    mFormManager->Activate("Loading");

    // The update may finish after the kernel is gone; the callback then gets null from the
    // reference and does nothing.
    engine::Ref<Kernel> self(this);
    Levels::UpdateLevelFiles(*mLevelDownloader, mConfig, Misc::InternetAvailable(), *mCoroutineManager, [self] {
        if (Kernel* kernel = self.get()) kernel->LoadAndStart();
    });
}

void Kernel::RegisterServices() {
    IoC::Init();
    IoC::AddInstance(this);
    // The empty deleter keeps the registry from deleting a form manager it doesn't own.
    IoC::AddInstance(std::shared_ptr<Engine::UI::FormManager>(mFormManager, [](Engine::UI::FormManager*) {}));
    IoC::AddInstance(mSceneLoader.get());
    if (auto* sfx = mSfxManager.get()) IoC::AddInstance(sfx, "Sfx");
    if (auto* music = mMusicManager.get()) IoC::AddInstance(music, "Music");
    if (auto* voice = mVoiceManager.get()) IoC::AddInstance(voice, "Voice");
    if (mServices) mServices->RegisterStatistics();
    IoC::AddInstance(mAssetBundleManager);
    IoC::AddInstance(mCoroutineManager);
    IoC::AddInstance(mDownloadManager);
    IoC::AddInstance(mConfigService);
    // Dereferences the settings, so Awake must have made them by now.
    if (mServices) mServices->RegisterRating(*mConfigService);
    IoC::AddInstance(mLevelDownloader);
    IoC::AddInstance(mUserPreferences);
}

void Kernel::Start() {
    if (mDuplicate) return;
    // Stays set until DestroyAll hands the back button back.
    BackButtonHandler::SetAnotherHandler(true);
}

void Kernel::Update() {
    if (mDuplicate) return;
    if (mAssetBundleManager) mAssetBundleManager->Update();
    if (mCoroutineManager) mCoroutineManager->Update(engine::Time::deltaTime());
    if (mDownloadManager) mDownloadManager->Update(engine::Time::deltaTime());
}

void Kernel::LoadAndStart() {
    engine::Localization::ForceUpdateOnline();
    if (mServices) mServices->OnLoadAndStart();
    if (auto* loader = mSceneLoader.get()) loader->SwitchToScene(MainMenu, Scenes::MainMenu);
}

// The registered camera belongs to the scene being left; OnSceneLoaded registers the next scene's
// main camera.
void Kernel::OnSceneLoadBegin(Engine::Common::SceneLoader* /*theLoader*/) {
    IoC::RemoveInstance(typeid(engine::Camera), "");
}

void Kernel::OnSceneLoaded(Engine::Common::SceneLoader* theLoader) {
    if (engine::Camera* camera = engine::Camera::main()) IoC::AddInstance(camera);
    if (mFormManager) mFormManager->ClearPool();
    // Counted for every loaded scene, the main menu and scenes without a form included.
    if (::UserPreferences* prefs = ::UserPreferences::Instance())
        prefs->SettrackFinishCount(prefs->trackFinishCount() + 1);
    const char* form = FormOfScene(theLoader->SceneName().c_str());
    // A scene without a form leaves the active forms as they are.
    if (!form || !mFormManager) return;
    mFormManager->DeactivateAll();
    mFormManager->Activate(form);
}

void Kernel::DestroyAll() {
    mFormSettings = nullptr;
    if (IoC* registry = IoC::Singleton()) {
        for (const IoC::Item& item : registry->GetAllItem()) {
            // Items that aren't behaviours have no game object to destroy and are passed over.
            auto* component = dynamic_cast<engine::Behaviour*>(item.object());
            // Engine components such as the camera stay with their scene.
            if (!component || dynamic_cast<engine::Camera*>(component)) continue;
            if (component->gameObject() == gameObject()) continue; // destroyed last, below
            // Left for the immediate destruction after the loop.
            if (component == mMusicManager.get()) continue;
            engine::Object::Destroy(component->gameObject());
        }
    }
    BackButtonHandler::SetAnotherHandler(false);
    // At once, so the music stops now rather than at the end of the frame.
    if (auto* music = mMusicManager.get()) engine::Object::DestroyImmediate(music->gameObject());
    // Awake made it outlast scene changes, so loading the menu wouldn't remove it.
    if (auto* events = mEventSystem.get()) engine::Object::Destroy(events->gameObject());
    engine::Object::Destroy(gameObject());
}

void Kernel::OnDestroy() {
    // A duplicate's end must not clear the reference to the live kernel.
    if (sSingleton.get() == this) sSingleton = nullptr;
}

} // namespace Game::Shapes
