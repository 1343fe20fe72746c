/*
 * Draws a plain main menu with one button per level game and starts the chosen game. The widgets
 * are built in code on the first show. A click reads the level stored for that game, limits it to
 * the levels in the game's file, hands it to the game manager and then starts the game.
 */
#include "content/games/shapes/ShapesMainMenu.h"

#include <algorithm>
#include <string>

#include "content/games/shapes/ShapesAssets.h"
#include "content/kit/UiKit.h"
#include "src/foundation/Prefs.h"
#include "src/framework/core/IoC.h"
#include "src/framework/ui/Form.h"
#include "src/shapes/data/Levels.h"

namespace playroom::content::shapes_content {

namespace {

using namespace Game::Shapes;

// Starts a level game at the level it was left at, within the levels its file holds.
class ShapesMainMenuForm : public Engine::UI::Forms::Form {
public:
    void OnShow() override {
        if (mBuilt) return;
        mBuilt = true;
        engine::Transform* root = transform();
        MakeImage("Background", root, {}, "ui/backdrop", {0.23f, 0.56f, 0.96f, 1})->rectTransform()->SetSizeDelta({4000, 4000});
        MakeText("Title", root, {{0.5f, 0.85f}, {0, 0}, {900, 100}}, "Shapes", 64, {1, 1, 1, 1});
        const char* games[] = {"Colors", "Sizes", "Names"};
        for (int i = 0; i < 3; ++i) {
            // The click handler captures this string by value, as it runs long after the local
            // array of names is gone. The same string is object name, label, preference key and
            // game type.
            const std::string type = games[i];
            // The offsets are -320, 0 and 320, so buttons 280 wide stand 40 apart.
            MakeButton(type, root, {{0.5f, 0.5f}, {static_cast<float>(i - 1) * 320, 0}, {280, 110}}, "ui/button",
                       {1, 1, 1, 1}, [this, type] { StartGame(type); }, type);
        }
    }

    static int StoredLevel(const std::string& theType) {
        ::Prefs::Data* user = nullptr;
        // Without a preferences service the pointer stays null and the stored level counts as 1.
        Engine::Common::IoC::TryResolve(user);
        const int stored = user ? user->Get<int>(theType, 1) : 1;
        Data::Levels levels;
        const int count = levels.Load("levels/" + Data::LevelFileName(theType)) ? levels.Count() : 1;
        // A stored 12 with 10 levels gives 10, and a stored 0 gives 1. A file that fails to load
        // or holds no levels gives 1, because the max keeps the upper bound from falling below the
        // lower one, which std::clamp requires.
        return std::clamp(stored, 1, std::max(count, 1));
    }

    void StartGame(const std::string& theType) {
        GameManager* manager = ShapesGameManager();
        // The level is set before StartGame so that the manager already holds it when the game
        // starts.
        manager->SetLevelId(StoredLevel(theType));
        manager->StartGame(theType);
    }

private:
    bool mBuilt = false;
};

} // namespace

engine::GameObject* MainMenuTemplate() { return MakeFormTemplate<ShapesMainMenuForm>("MainMenu"); }

} // namespace playroom::content::shapes_content
