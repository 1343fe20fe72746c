#pragma once
// Pieces the cars game's scene files share: sprites of the cars bundle, the managers controller,
// the home button, ground colours, road pieces on the terrain mesh, and animator states whose
// entry runs a piece of content code (a fade, a flash, a camera move).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/AnimatorController.h"

namespace engine {
class Camera;
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace cars::list {
class CarSceneLoader;
}

namespace playroom::content::cars_content {

engine::SpriteRenderer* MakeCarsSprite(const std::string& name, engine::Transform* parent, const std::string& picture,
                                       engine::Vector3 position, int order, float scale = 1);
void MakeManagersController();
// A round button in the corner that goes back to the app's menu through the scene switcher.
void MakeHomeButton(engine::Transform* canvas, cars::list::CarSceneLoader* loader);
engine::Color SkyColour(const std::string& game);
engine::Color32 GroundColour(const std::string& game);
// A road piece of the terrain mesh along `path`, tagged "Road" on the road layer.
engine::GameObject* MakeRoadPiece(const std::string& name, std::vector<engine::Vector2> path, const std::string& game);

// Runs `onEnter` each time its state is entered.
class OnStateEnterCall : public engine::StateMachineBehaviour {
public:
    explicit OnStateEnterCall(std::function<void(engine::Animator&)> onEnter) : onEnter_(std::move(onEnter)) {}
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
        if (onEnter_) onEnter_(animator);
    }

private:
    std::function<void(engine::Animator&)> onEnter_;
};

void BuildStart();
// The finish piece of a track; `camera` gets the pull-back the finish starts after the photo.
engine::GameObject* BuildFinishPiece(const std::string& game, engine::Camera* camera);

} // namespace playroom::content::cars_content
