#pragma once
// The content quality suffix: "SD" on devices with 512 MB of memory or less, else "HD". The
// cars game picks its car list scene by it.

#include <string>

#include "engine/core/Behaviour.h"

class QualitySetter : public engine::Behaviour {
public:
    static inline std::string quality = "HD";
    static constexpr int kLowMemoryMb = 512;

    void Awake() override;
    void Start() override;
};
