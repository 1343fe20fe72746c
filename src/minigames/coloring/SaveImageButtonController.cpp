/*
 * Handles a click on the save button in two steps that share the preview image and the _endPhoto
 * flag. MakePhoto renders the camera into a texture and hands that to the preview, then
 * OnSaveImage puts the canvas's full picture there instead and passes its pixels to the gallery.
 * OnSaveImage lowers _endPhoto, which blocks both steps until the HideImage coroutine has cleared
 * the preview and raised it again. The click listeners live from OnEnable to OnDisable, and the
 * photo texture belongs to this object until it is replaced or destroyed.
 */
#include "src/minigames/coloring/SaveImageButtonController.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Routine.h"
#include "engine/device/Gallery.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "src/shell/sounds/SoundController.h"

namespace Coloring::Scripts {

// tm_year counts from 1900 and tm_mon from 0, hence the % 100 and the + 1. For 5 March 2024,
// 14:07:09, the fields are 124 and 2, and the result is "Picture_24-03-05_14-07-09".
std::string SaveImageButtonController::PictureName(const std::tm& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d_%02d-%02d-%02d", t.tm_year % 100, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return std::string("Picture_") + text;
}

// Replaces whatever camera the field held before with the main camera.
void SaveImageButtonController::Start() { cameraForTakingPhoto = engine::Camera::main(); }

void SaveImageButtonController::OnEnable() {
    if (engine::RawImage* preview = image.get()) preview->gameObject()->SetActive(false);
    if (auto* button = GetComponent<engine::Button>()) {
        // The order matters: OnSaveImage lowers _endPhoto, so if it ran first, MakePhoto would
        // return at once and take no photo.
        photoListener_ = button->onClick.AddListener([this] { MakePhoto(); });
        saveListener_ = button->onClick.AddListener([this] { OnSaveImage(); });
    }
}

// Both tokens must be given back here, because OnEnable adds a new pair each time and a leftover
// pair would handle the same click twice.
void SaveImageButtonController::OnDisable() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.RemoveListener(photoListener_);
        button->onClick.RemoveListener(saveListener_);
    }
}

// Only the photo made by MakePhoto is destroyed; the canvas's picture is merely borrowed.
void SaveImageButtonController::OnDestroy() {
    if (engine::Texture2D* t = photo_.get()) engine::Object::Destroy(t);
}

void SaveImageButtonController::PlayCameraSound() {
    if (SoundController* sounds = SoundController::instance.get()) sounds->PlaySound(cameraSound.get(), 1.0f);
}

void SaveImageButtonController::MakePhoto() {
    // While a saved picture is still on show, a further click makes no sound and takes no photo.
    if (!_endPhoto) return;
    PlayCameraSound();
    if (engine::GameObject* overlay = Canvas.get()) overlay->SetActive(true);
    engine::Camera* camera = cameraForTakingPhoto.get();
    if (!camera) return;
    auto* target = engine::Object::New<engine::RenderTexture>(1024, 768, 24);
    camera->SetTargetTexture(target);
    camera->Render();
    // The previous photo goes before the new one is stored, so at most one is held at a time.
    if (engine::Texture2D* old = photo_.get()) engine::Object::Destroy(old);
    auto* shot = engine::Object::New<engine::Texture2D>(1024, 768, engine::TextureFormat::RGB24);
    shot->name = "Picture_screenshot";
    // The active render target is shared state: it is remembered here, switched so that ReadPixels
    // copies from the fresh render, and put back afterwards.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target);
    shot->ReadPixels({0, 0, 1024, 768}, 0, 0);
    shot->Apply();
    // The camera must let go of the target before it is destroyed below, or it would go on drawing
    // into a dead texture.
    camera->SetTargetTexture(nullptr);
    // If the target was already the active one when it was remembered, restoring it would leave a
    // destroyed texture active, so null is set instead.
    engine::RenderTexture::SetActive(previous == target ? nullptr : previous);
    engine::Object::Destroy(target);
    photo_ = shot;
    if (engine::RawImage* preview = image.get()) {
        preview->SetTexture(shot);
        if (engine::Transform* up = preview->transform()->parent()) up->gameObject()->SetActive(true);
    }
    if (engine::Animator* flash = cameraAnimator.get()) flash->SetEnabled(true);
}

void SaveImageButtonController::OnSaveImage() {
    // Without a canvas the flag stays up, so photos can be taken one after another with no wait.
    if (!_endPhoto || !_canvasController) return;
    _endPhoto = false;
    engine::Debug::Log("Save Image");
    std::tm now{};
    if (localTime) {
        now = localTime();
    } else {
        const std::time_t t = std::time(nullptr);
        // localtime_r fills the caller's own struct, not the static buffer that localtime shares
        // between callers.
        localtime_r(&t, &now);
    }
    const std::string fileName = PictureName(now);
    engine::Texture2D* picture = _canvasController->GetFullTexture();
    if (engine::RawImage* preview = image.get()) {
        preview->gameObject()->SetActive(true);
        preview->SetTexture(picture);
    }
    engine::GalleryService& gallery = engine::Gallery::current();
    engine::GalleryPermission permission = gallery.CheckPermission();
    engine::Debug::Log(engine::GalleryPermissionName(permission));
    // The save waits for the answer, so the first save on a device without the permission is
    // not lost; a refusal or a failed write is reported in the log.
    if (permission != engine::GalleryPermission::Granted) permission = gallery.RequestPermission();
    if (permission != engine::GalleryPermission::Granted) {
        engine::Debug::LogWarning("coloring: no permission to save " + fileName + " to the gallery");
    } else if (picture) {
        // The name is captured by value, so the callback still has it if the answer comes after
        // this method has returned.
        gallery.SaveImageToGallery(picture->pixelBuffer(), kAlbum, fileName, [fileName](bool saved, const std::string& where) {
            if (saved) engine::Debug::Log("coloring: saved " + where);
            else engine::Debug::LogError("coloring: could not save " + fileName + ": " + where);
        });
    }
    engine::Debug::Log(fileName);
    // Stops an earlier countdown, so that just one HideImage is left to clear the preview.
    StopAllCoroutines();
    StartCoroutine(HideImage());
}

engine::Routine SaveImageButtonController::HideImage() {
    co_yield engine::WaitForSeconds(kShowSeconds);
    // The reference is looked up after the wait, since the preview may have been destroyed in the
    // meantime.
    if (engine::RawImage* preview = image.get()) {
        preview->SetTexture(nullptr);
        preview->gameObject()->SetActive(false);
        if (engine::GameObject* overlay = Canvas.get()) overlay->SetActive(false);
        _endPhoto = true;
    }
}

const engine::MethodTable* SaveImageButtonController::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("MakePhoto", &SaveImageButtonController::MakePhoto)
                                                 .Add("PlayCameraSound", &SaveImageButtonController::PlayCameraSound);
    return &table;
}

} // namespace Coloring::Scripts
