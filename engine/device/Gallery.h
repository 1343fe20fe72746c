#pragma once
// The device gallery: pictures saved into an album, behind a write permission. The desktop
// writes <data>/gallery/<album>/<name>.png (a name without an extension is encoded as PNG and
// gets ".png"; ".jpg" names are encoded as JPEG); tests install a recording fake.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace engine {

enum class GalleryPermission { Denied, Granted, ShouldAsk };
const char* GalleryPermissionName(GalleryPermission permission); // "Denied", "Granted", "ShouldAsk"

class GalleryService {
public:
    using SaveCallback = std::function<void(bool saved, const std::string& pathOrError)>;
    virtual ~GalleryService() = default;
    virtual GalleryPermission CheckPermission() = 0;
    // Returns once the answer is known.
    virtual GalleryPermission RequestPermission() = 0;
    // Saves the picture; the callback (when given) gets the outcome before this returns.
    virtual bool SaveImageToGallery(const PixelBuffer& picture, const std::string& album, const std::string& fileName,
                                    const SaveCallback& done = {}) = 0;
};

// Writes under a root folder; the album's "/"-separated parts and the name must be plain names.
class DesktopGallery : public GalleryService {
public:
    explicit DesktopGallery(std::string root) : root_(std::move(root)) {}
    GalleryPermission CheckPermission() override { return GalleryPermission::Granted; }
    GalleryPermission RequestPermission() override { return GalleryPermission::Granted; }
    bool SaveImageToGallery(const PixelBuffer& picture, const std::string& album, const std::string& fileName,
                            const SaveCallback& done = {}) override;

private:
    std::string root_;
};

// Scripted permission answers; keeps every saved picture.
class RecordingGallery : public GalleryService {
public:
    struct Saved {
        std::string album;
        std::string fileName;
        PixelBuffer picture;
    };
    GalleryPermission permission = GalleryPermission::Granted;
    GalleryPermission answer = GalleryPermission::Granted;  // what a request turns the permission into
    bool failSaves = false;
    int requests = 0;
    std::vector<Saved> saved;

    GalleryPermission CheckPermission() override { return permission; }
    GalleryPermission RequestPermission() override {
        ++requests;
        permission = answer;
        return permission;
    }
    bool SaveImageToGallery(const PixelBuffer& picture, const std::string& album, const std::string& fileName,
                            const SaveCallback& done = {}) override;
};

class Gallery {
public:
    static void Install(std::shared_ptr<GalleryService> service);
    static std::shared_ptr<RecordingGallery> InstallFake();
    static void Reset();
    // The installed service; without one, a desktop gallery over <data>/gallery.
    static GalleryService& current();
};

} // namespace engine
