/*
 * Registers the shapes game's reserve level texts and its scenes under the catalogue label. Level
 * texts are generated at once, while scene contents are built by callbacks when a scene opens. The
 * first scene also fills the form list that the screens share.
 */
#include "content/games/shapes/ShapesContent.h"

#include "content/games/shapes/ShapesAssets.h"
#include "content/games/shapes/ShapesExtensions.h"
#include "content/games/shapes/ShapesMainGameScreen.h"
#include "content/games/shapes/ShapesMainMenu.h"
#include "content/games/shapes/ShapesScenes.h"
#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/levels/LevelGenerator.h"

namespace playroom::content {

namespace {

using namespace Game::Shapes;

// The built-in level files that restore the levels folder.
void RegisterReserveLevels() {
    const std::pair<const char*, Data::LevelType> files[] = {
        {"Reserve/colors", Data::LevelType::Colors}, {"Reserve/sizes", Data::LevelType::Sizes}, {"Reserve/names", Data::LevelType::Names}};
    // Levels are generated and written out as text, then registered as a resource under the path,
    // so no file on disk is needed.
    for (const auto& [path, type] : files) {
        Data::Levels levels = Levels::GenerateLevels(type, 8);
        engine::Resources::RegisterText(path, Levels::WriteLevels(levels));
    }
}

} // namespace

void RegisterShapesContent(const games::GameEntry& game) {
    const std::string label(game.label);
    RegisterReserveLevels();
    // The forms are added before BuildStart so that the start scene finds them. AddFormOnce keeps
    // a second visit to this scene from building these three again.
    engine::Content::RegisterScene(std::string(game.firstScene), label, [](engine::Scene) {
        // The screens' templates are made with the game's first scene, once its label is here.
        shapes_content::AddFormOnce("Loading", shapes_content::LoadingTemplate);
        shapes_content::AddFormOnce("MainMenu", shapes_content::MainMenuTemplate);
        shapes_content::AddFormOnce("MainGame", shapes_content::MainGameTemplate);
        shapes_content::AddExtraForms();
        shapes_content::BuildStart();
    });
    engine::Content::RegisterScene(Scenes::MainMenu, label, [](engine::Scene) { shapes_content::BuildMainMenu(); });
    engine::Content::RegisterScene(Scenes::MainGame, label, [](engine::Scene) { shapes_content::BuildMainGame(); });
    shapes_content::RegisterExtraScenes(label);
}

} // namespace playroom::content
