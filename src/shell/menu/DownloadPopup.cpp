/*
 * Runs the download of one content label from a popup, then hands over to the caller's completion.
 * Show stores the label and callback and picks a view: progress if AssetMaster already lists the
 * label, otherwise the download button with the size. Download checks network, disk space and
 * AssetMaster in that order, starts the transfer and switches to the progress view, whose
 * coroutine follows the shared AssetMaster entry until it ends. Hide drops the callback and stops
 * that coroutine, so a closed popup no longer fires the completion.
 */
#include "src/shell/menu/DownloadPopup.h"

#include <algorithm>
#include <cctype>

#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "engine/core/MethodTable.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DiskSpace.h"
#include "engine/render/SpriteList.h"
#include "engine/text/CaseFold.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tweens.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/ConstantsQ4.h"
#include "src/foundation/Misc.h"
#include "src/shell/menu/AssetMaster.h"
#include "src/shell/popups/UIController.h"

namespace {

void SendDownloadEvent(const std::string& label, const char* status) {
    AnalyticsManager::Instance()->SendEventAppMetrica(
        "content_download", EventParams{{"game_type", Value(label)}, {"load_status", Value(std::string(status))}});
}

void ShowPopup(BasePopup* popup) {
    if (popup) popup->Show();
}

} // namespace

// assetSize is in bytes, and the integer division drops the remainder: 52,900,000 gives "(52MB)"
// and anything under a million gives "(0MB)".
void DownloadText::UpdateDownloadText(long long assetSize) {
    engine::Text* text = downloadText.get();
    if (!text) return;
    std::string format = engine::Localization::GetTerm(localizedString);
    // An empty translation falls back to the key itself as the format.
    if (format.empty()) format = localizedString;
    text->SetText(engine::Format(format, "(" + std::to_string(assetSize / 1000000) + "MB)"));
}

void DownloadPopup::Show(const engine::AssetLabelReference& assetReference, Callback downloadInPopupComplete) {
    BasePopup::Show(nullptr);
    // Must run before _isLoaded is set below: LoadPreview releases the previous preview handle
    // only when the flag says an earlier Show made one.
    LoadPreview(engine::text::FoldCase(assetReference.labelString));
    _doneInPopup = std::move(downloadInPopupComplete);
    _downloadableReference = assetReference;
    _isLoaded = true;
    AssetMaster* master = AssetMaster::Instance.get();
    // A label still listed in assetObjects, say after the popup was closed during a download and
    // reopened, goes straight to its progress instead of offering the button again.
    if (master && master->assetObjects.count(assetReference.labelString)) ProgressView();
    else DownloadView();
}

void DownloadPopup::LoadPreview(const std::string& lowerLabel) {
    if (_isLoaded) engine::Content::Release(_operationHandleImage);
    engine::Image* image = backgroundImage.get();
    // Hides the previous picture until the new one arrives. The completion below fades it in; a
    // missing or empty sprite list leaves the image transparent.
    if (image) image->SetColor(_transparent);
    _operationHandleImage = engine::Content::LoadAssetAsync<engine::SpriteList>(lowerLabel + "_preview");
    _operationHandleImage->OnCompleted(engine::IfAlive(this, [](DownloadPopup* popup, engine::AsyncOperation& op) {
        auto* list = static_cast<engine::ContentOperation&>(op).Result<engine::SpriteList>();
        if (!list || list->sprites.empty()) return;
        if (engine::Image* img = popup->backgroundImage.get()) img->SetSprite(list->sprites[0]);
        popup->FadeBackground(1);
    }));
}

// Takes the image's current alpha as the start and rewrites only that channel, so the tint is
// kept.
void DownloadPopup::FadeBackground(float alpha) {
    engine::Image* image = backgroundImage.get();
    if (!image) return;
    engine::tween::To<float>(
        image, [image] { return image->color().a; },
        [image](float a) {
            engine::Color c = image->color();
            c.a = a;
            image->SetColor(c);
        },
        alpha, 0.5f);
}

void DownloadPopup::DownloadView() {
    auto size = engine::Content::GetDownloadSizeAsync(_downloadableReference.labelString);
    size->OnCompleted(engine::IfAlive(this, [](DownloadPopup* popup, engine::AsyncOperation& op) {
        const long long bytes = static_cast<engine::ContentOperation&>(op).downloadSize();
        // Whole megabytes, rounded down, for the free-space check in Download.
        popup->_sizeBundle = bytes / 1000000;
        popup->downloadText.UpdateDownloadText(bytes);
    }));
    if (engine::GameObject* b = downloadButton.get()) b->SetActive(true);
    if (engine::GameObject* p = progressGo.get()) p->SetActive(false);
}

void DownloadPopup::ProgressView() {
    // One Progress loop at a time: a second would write the same text and slider and could run the
    // completion twice.
    StopCoroutine(_percentage);
    _percentage = StartCoroutine(Progress());
    if (engine::GameObject* b = downloadButton.get()) b->SetActive(false);
    if (engine::GameObject* p = progressGo.get()) p->SetActive(true);
}

void DownloadPopup::Download() {
    UIController* ui = UIController::instance.get();
    if (!Misc::InternetAvailable()) {
        if (ui) ShowPopup(ui->connectionPopup.get());
        Hide();
        return;
    }
    double freeSpace = engine::DiskSpace::GetExternalAvailableSpaceInMB();
    // Keeps 10 MB spare: a 120 MB bundle needs 130 MB free, and exactly 130 still passes.
    if (static_cast<double>(_sizeBundle) + 10.0 > freeSpace) {
        // The alert opens from Hide's completion; the controller is looked up again there because
        // it may be gone by then.
        engine::Ref<UIController> uiRef(ui);
        Hide([uiRef] {
            if (UIController* c = uiRef.get()) ShowPopup(c->diskSpaceAlert.get());
        });
        engine::Debug::Log(" Bundle size: " + std::to_string(_sizeBundle) +
                           " Free space: " + std::to_string(engine::DiskSpace::GetExternalAvailableSpaceInMB()));
        return;
    }
    AssetMaster* master = AssetMaster::Instance.get();
    if (!master) {
        engine::Debug::LogWarning("DownloadPopup: no AssetMaster in the scene");
        return;
    }
    const std::string label = _downloadableReference.labelString;
    SendDownloadEvent(label, "start");
    // The label is copied into the callback, so the finish event names the right game even if the
    // popup has since closed or been shown for another one.
    master->DownloadAsset(_downloadableReference, [label] { SendDownloadEvent(label, "finish"); });
    auto entry = master->assetObjects.find(label);
    if (entry != master->assetObjects.end()) _popupOperation = entry->second->operation;
    ProgressView();
}

// Follows the shown label's own download: the game starts only once that label is marked
// downloaded and the device is online; a download that failed or ended offline gives the
// download view back.
engine::Routine DownloadPopup::Progress() {
    const std::string label = _downloadableReference.labelString;
    while (true) {
        AssetMaster* master = AssetMaster::Instance.get();
        // master is tested first below, so the empty iterator made for a missing AssetMaster is
        // never compared or read. A missing entry, a missing operation and a finished one all
        // count as not running.
        auto entry = master ? master->assetObjects.find(label) : decltype(master->assetObjects)::iterator{};
        bool running = master && entry != master->assetObjects.end() && entry->second->operation &&
                       !entry->second->operation->isDone();
        if (!running) {
            bool downloaded = master && master->IsDownload(_downloadableReference);
            if (downloaded && Misc::InternetAvailable() && _doneInPopup) {
                // Runs a copy: Hide clears _doneInPopup, which would destroy the function while it
                // executes if the completion led there.
                Callback done = _doneInPopup;
                done();
            } else if (!downloaded) {
                DownloadView();
            }
            co_return;
        }
        // Once another scene is active the loop ends without calling the completion.
        if (engine::SceneManager::GetActiveScene().name() != ConstantsQ4::MenuScene) co_return;
        if (!Misc::InternetAvailable()) {
            if (UIController* ui = UIController::instance.get()) ShowPopup(ui->connectionPopup.get());
            Hide();
            co_return;
        }
        float p = entry->second->operation->percentComplete();
        // The fraction is cut, not rounded: 0.425 shows "42%".
        if (engine::Text* t = progressText.get()) t->SetText(std::to_string(static_cast<int>(p * 100)) + "%");
        if (engine::Slider* s = progressSlider.get()) s->SetValue(p);
        co_yield engine::WaitForEndOfFrame{};
    }
}

// The completion is cleared before closing, so a download that ends later cannot start a game from
// here. Hide itself sends no cancel to AssetMaster, so a later Show may still find the label
// listed.
void DownloadPopup::Hide(Callback onComplete) {
    if (!alive()) return;
    _doneInPopup = nullptr;
    StopCoroutine(_percentage);
    FadeBackground(0);
    BasePopup::Hide(std::move(onComplete));
}

const engine::MethodTable* DownloadPopup::methodTable() const {
    // Built once, on the first call, from the base class's entries plus this one.
    static const engine::MethodTable table =
        engine::MethodTable(BasePopup::methodTable()).Add("Download", &DownloadPopup::Download);
    return &table;
}

void DeleteAction::Delete() { AssetMaster::DeleteByPath(_assetLabelReference); }
void DeleteAction::DeleteAsset() { AssetMaster::DeleteByOrlumens(_assetLabelReference); }

const engine::MethodTable* DeleteAction::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("Delete", &DeleteAction::Delete)
                                                 .Add("DeleteAsset", &DeleteAction::DeleteAsset);
    return &table;
}

void DeletePopup::DeleteAsset(const engine::AssetLabelReference& assetLabelReference) {
    // With no AssetMaster the request is dropped without a message.
    if (AssetMaster* master = AssetMaster::Instance.get()) master->DeleteAsset(assetLabelReference);
}
