/*
 * Prepares the device layer and the content, then creates the "Boot" scene and loads scene 0. The
 * data folder and the content server address come from environment variables, with built-in
 * defaults.
 */
#include "app/StartScene.h"

#include <cstdlib>
#include <string>

#include "content/scenes/PlayroomContent.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"

namespace playroom {

namespace {
std::string Setting(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // A variable that is set but empty counts as not set, so the fallback is used.
    return value && *value ? value : fallback;
}
} // namespace

void LoadStartScene() {
    engine::Device::InstallDesktop(engine::Application::persistentDataPath());
    content::ContentOptions options;
    options.dataFolder = Setting("PLAYROOM_DATA_DIR", PLAYROOM_DEFAULT_DATA_DIR);
    options.contentServerUrl = Setting("PLAYROOM_CONTENT_URL", "http://127.0.0.1:8787");
    content::RegisterPlayroomContent(options);
    engine::SceneManager::CreateScene("Boot");
    engine::SceneManager::LoadScene(0);
}

} // namespace playroom
