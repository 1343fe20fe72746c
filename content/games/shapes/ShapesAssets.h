#pragma once
// The shapes game's assets, made once per run: the catalogs, the piece and trail templates, the
// sound channels, the screens' templates and the game manager that the screens share.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "src/framework/ui/FormManager.h"
#include "src/shapes/catalog/ShapeCatalogs.h"
#include "src/shapes/kernel/GameManager.h"
#include "src/shapes/maingame/ObjectPool.h"

namespace playroom::content::shapes_content {

// Physics layers of the playfield: pieces meet only the walls.
inline constexpr int kShapeLayer = 8;
inline constexpr int kWallLayer = 9;
inline constexpr int kHoleLayer = 10;

engine::Sprite* ShapesSprite(const std::string& name);
engine::AudioClip* ShapesClip(const std::string& name);

Game::Shapes::MainGame::ShapeColors* Colors();
Game::Shapes::MainGame::ShapeSizes* Sizes();
Game::Shapes::MainGame::ShapeSpeeds* Speeds();
Game::Shapes::MainGame::ShapeDescriptions* Descriptions();
Game::Shapes::MainGame::ShapeSounds* Sounds();
Game::Shapes::Common::PrefabContainer* ShapeTemplates();
Game::Shapes::Common::PrefabContainer* HoleTemplates();
Game::Shapes::Common::PrefabContainer* TrailTemplates();
Game::Shapes::GameManager* ShapesGameManager();
// A channel object carrying an AudioManager.
engine::GameObject* ChannelTemplate(const std::string& name);
// "Loading", "MainMenu" and "MainGame"; other areas of the game add theirs through AddForm.
Game::Shapes::Engine::UI::FormSettings* Forms();
void AddForm(engine::GameObject* theTemplate);
// Makes and adds the template only when no form of that name is there yet.
void AddFormOnce(const std::string& theName, engine::GameObject* (*theMake)());

// A form template: a screen-space canvas scaled from 1280x720 with the form component T.
template <class T>
engine::GameObject* MakeFormTemplate(const std::string& name);
engine::GameObject* MakeFormRoot(const std::string& name);

template <class T>
engine::GameObject* MakeFormTemplate(const std::string& name) {
    engine::GameObject* root = MakeFormRoot(name);
    root->AddComponent<T>();
    return root;
}

} // namespace playroom::content::shapes_content
