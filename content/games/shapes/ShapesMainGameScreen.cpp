/*
 * Supplies the form for the level scene and the loading form. When shown, the level form makes
 * itself the scene loader's current form and subscribes to the completion event of the GameField
 * object in the scene. Each completion then starts another level on that same field without a
 * scene change. Hiding and disposing both go through Release, which undoes the two registrations
 * made in OnShow. The loading form only draws a backdrop and a text.
 */
#include "content/games/shapes/ShapesMainGameScreen.h"

#include "content/games/shapes/ShapesAssets.h"
#include "content/kit/UiKit.h"
#include "src/framework/core/IoC.h"
#include "src/framework/ui/Form.h"
#include "src/shapes/kernel/Kernel.h"
#include "src/shapes/kernel/Scenes.h"
#include "src/shapes/maingame/GameField.h"

namespace playroom::content::shapes_content {

namespace {

using namespace Game::Shapes;

// Takes the back key for the level scene, back to the shapes main menu, and plays the levels on:
// a completed level starts the next one, after the last the first again.
class ShapesMainGameForm : public Engine::UI::Forms::Form {
public:
    // The field is looked up by object name, so it must match the "GameField" object that
    // BuildMainGame creates. Without a loader or a field the matching step is skipped.
    void OnShow() override {
        if (auto* loader = Loader()) loader->currentForm = this;
        if (engine::GameObject* go = engine::GameObject::Find("GameField")) mField = go->GetComponent<MainGame::GameField>();
        if (MainGame::GameField* field = mField.get()) {
            // Removing first keeps a single subscription when OnShow runs again without a hide
            // between. With two, one completion would advance the level twice.
            field->LevelCompleteEvent().Remove(this, &ShapesMainGameForm::OnLevelComplete);
            field->LevelCompleteEvent().Add(this, &ShapesMainGameForm::OnLevelComplete);
        }
    }
    void OnHide() override { Release(); }
    void BackButton() override {
        if (Kernel* kernel = Kernel::Singleton())
            if (auto* loader = Loader()) loader->SwitchToScene(kernel->MainMenu, Scenes::MainMenu);
    }

protected:
    void OnDispose() override {
        Release();
        Form::OnDispose();
    }

private:
    static Engine::Common::SceneLoader* Loader() {
        Engine::Common::SceneLoader* loader = nullptr;
        Engine::Common::IoC::TryResolve(loader);
        return loader;
    }
    void Release() {
        // Clears the loader's current form only while it is still this one, so a form that has
        // taken over in the meantime keeps its place.
        if (auto* loader = Loader(); loader && loader->currentForm.get() == this) loader->currentForm = nullptr;
        if (MainGame::GameField* field = mField.get()) field->LevelCompleteEvent().Remove(this, &ShapesMainGameForm::OnLevelComplete);
    }
    void OnLevelComplete(MainGame::GameField* theField) {
        // With five levels, finishing level 4 finds level 5 and starts it; finishing level 5 finds
        // no level 6 and starts level 1.
        const int next = theField->LevelId() + 1;
        theField->StartLevel(theField->Levels().GetLevel(next) ? next : 1);
    }

    engine::Ref<MainGame::GameField> mField;
};

class ShapesLoadingForm : public Engine::UI::Forms::Form {
public:
    void OnShow() override {
        // The children stay on the form after the first show, so building again would stack a
        // second backdrop and text.
        if (mBuilt) return;
        mBuilt = true;
        MakeImage("Background", transform(), {}, "ui/backdrop", {0.23f, 0.56f, 0.96f, 1})->rectTransform()->SetSizeDelta({4000, 4000});
        MakeText("Loading", transform(), {{0.5f, 0.5f}, {0, 0}, {900, 100}}, "loading", 54, {1, 1, 1, 1});
    }

private:
    bool mBuilt = false;
};

} // namespace

engine::GameObject* MainGameTemplate() { return MakeFormTemplate<ShapesMainGameForm>("MainGame"); }
engine::GameObject* LoadingTemplate() { return MakeFormTemplate<ShapesLoadingForm>("Loading"); }

} // namespace playroom::content::shapes_content
