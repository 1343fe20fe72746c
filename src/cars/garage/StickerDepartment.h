#pragma once
// The sticker department: platforms that each show one sticker of their kind at a time (a
// shuffled stack, repeated in the same order), drop on their pin when the sticker is taken and rise
// with the next; the department prepares the paint surface for stamping.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/cars/garage/Garage.h"

namespace engine {
class Animator;
class Texture2D;
} // namespace engine

namespace cars::garage {

class StickerPlatform : public engine::Behaviour {
public:
    std::string stickerType;
    std::vector<engine::Ref<engine::GameObject>> _stickers;
    engine::Ref<engine::Animator> pin;
    float _platformStartYPosition = 0;
    std::deque<int> _stickersKeysQueue;

    void Start() override;
    void CreateNextSticker();
    void PopIn(std::function<void()> onComplete);
    void PopUp(std::function<void()> onComplete);
    engine::GameObject* InstantiateNewUpgrade(int index);
    void AddStickersToQueue();
};

class StickerDepartment : public DepartmentBase {
public:
    static inline engine::Ref<StickerDepartment> instance;
    std::vector<engine::Ref<StickerPlatform>> _stickerPlatforms;
    engine::Ref<engine::Texture2D> defaultTexture;

    void Awake() override;
    void PrepareCar() override;
    StickerPlatform* GetStickerPlatform(const std::string& stickerType) const;
    void FindStickerPlatforms();
};

} // namespace cars::garage
