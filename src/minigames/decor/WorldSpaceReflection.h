#pragma once
// A camera that renders the scene's reflection into a texture the water's shaders read globally.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

class WorldSpaceReflection : public engine::Behaviour {
public:
    int _downResFactor = 1;
    float _reflectionVisibility = 0.5f;
    float _reflectionMagnitude = 0.5f;
    std::string _globalReflectionTextureName = "_GlobalReflectionTexture";
    std::string _globalReflectionVisibility = "_GlobalReflectionVisibility";
    std::string _globalReflectionMagnitude = "_GlobalReflectionMagnitude";

    void OnEnable() override { SetReflection(); }
    void Start() override { SetReflection(); }
    void SetReflection();
    void GenerateRT();
};
