#pragma once
// The painting scene's save button: shutter sound and flash, the finished picture shown for
// 2.5 s and saved to the gallery as "Picture_" + date and time. Without a canvas it only takes a
// photo of the camera and shows it.

#include <ctime>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/kits/coloring/ColoringCanvas.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace Coloring::Scripts {

class SaveImageButtonController : public engine::Behaviour {
public:
    static constexpr const char* kAlbum = "DCIM/Pictures";
    static constexpr float kShowSeconds = 2.5f;

    engine::Ref<engine::coloring::ColoringCanvas> _canvasController;
    engine::Ref<engine::Camera> cameraForTakingPhoto;
    engine::Ref<engine::Animator> cameraAnimator;
    engine::Ref<engine::RawImage> image;
    engine::Ref<engine::GameObject> Canvas;
    engine::Ref<engine::AudioClip> cameraSound;
    bool _endPhoto = true;

    // Local time for the file name; tests set a fixed one.
    static inline std::function<std::tm()> localTime;
    // "Picture_" + yy-MM-dd_HH-mm-ss (24-hour, so morning and evening saves differ).
    static std::string PictureName(const std::tm& time);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void MakePhoto();
    void PlayCameraSound();

    const engine::MethodTable* methodTable() const override;

private:
    void OnSaveImage();
    engine::Routine HideImage();

    engine::Ref<engine::Texture2D> photo_;
    engine::EventToken photoListener_ = 0;
    engine::EventToken saveListener_ = 0;
};

} // namespace Coloring::Scripts
