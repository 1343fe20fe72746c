#pragma once
// The download popup of a game not yet on the device: the preview picture and size, a
// download button that checks the network and free space, then a progress view; when the
// download ends the tile's completion starts the game.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/shell/popups/BasePopup.h"

struct DownloadText {
    engine::Ref<engine::Text> downloadText;
    // Its translation is a format with one placeholder "{0}" for the size.
    std::string localizedString;

    void UpdateDownloadText(long long assetSize);
};

class DownloadPopup : public BasePopup {
public:
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Slider> progressSlider;
    DownloadText downloadText;
    engine::Ref<engine::GameObject> downloadButton;
    engine::Ref<engine::GameObject> progressGo;
    engine::Ref<engine::GameObject> continueButton;
    engine::Ref<engine::GameObject> loadingText;
    engine::Ref<engine::Image> backgroundImage;
    bool _isLoaded = false;
    engine::Color _transparent{1, 1, 1, 0};
    std::int64_t _sizeBundle = 0; // megabytes; 64-bit like the byte count it comes from
    engine::AssetLabelReference _downloadableReference;
    engine::RoutineHandle _percentage;
    engine::ContentHandle _popupOperation;
    engine::ContentHandle _operationHandleImage;
    Callback _doneInPopup;

    using BasePopup::Hide;
    using BasePopup::Show;
    void Show(const engine::AssetLabelReference& assetReference, Callback downloadInPopupComplete);
    void Download();
    void Hide(Callback onComplete) override;

    const engine::MethodTable* methodTable() const override;

private:
    void LoadPreview(const std::string& lowerLabel);
    void DownloadView();
    void ProgressView();
    engine::Routine Progress();
    void FadeBackground(float alpha);
};

// Deletes a label's cached content (bound to controls of the settings).
class DeleteAction : public engine::Behaviour {
public:
    engine::AssetLabelReference _assetLabelReference;
    void Delete();
    void DeleteAsset();

    const engine::MethodTable* methodTable() const override;
};

class DeletePopup : public BasePopup {
public:
    void DeleteAsset(const engine::AssetLabelReference& assetLabelReference);
};
