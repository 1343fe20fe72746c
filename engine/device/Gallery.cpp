/*
 * Saves pictures through whichever gallery service is installed, or through a desktop one that
 * encodes them and writes files under the data folder. The desktop save settles the name and
 * folder, then encodes, then writes, and each outcome passes through one helper that logs
 * failures, runs the callback and supplies the return value. The recording service keeps the
 * pictures in memory instead.
 */
#include "engine/device/Gallery.h"

#include <exception>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Files.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

std::shared_ptr<GalleryService>& Installed() {
    static std::shared_ptr<GalleryService> service;
    return service;
}

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

} // namespace

const char* GalleryPermissionName(GalleryPermission permission) {
    switch (permission) {
    case GalleryPermission::Denied: return "Denied";
    case GalleryPermission::Granted: return "Granted";
    case GalleryPermission::ShouldAsk: return "ShouldAsk";
    }
    return "Denied";
}

bool DesktopGallery::SaveImageToGallery(const PixelBuffer& picture, const std::string& album,
                                        const std::string& fileName, const SaveCallback& done) {
    auto finish = [&](bool ok, const std::string& text) {
        if (!ok) Debug::LogError("gallery: " + text);
        if (done) done(ok, text);
        return ok;
    };
    const bool jpeg = EndsWith(fileName, ".jpg") || EndsWith(fileName, ".jpeg");
    // The extension check is case-sensitive: "a.jpg" stays as it is, while "a" becomes "a.png" and
    // "a.JPG" becomes "a.JPG.png".
    const std::string name = jpeg || EndsWith(fileName, ".png") ? fileName : fileName + ".png";
    // Each part of the album and the name must stay a plain name inside the gallery folder.
    std::optional<std::filesystem::path> folder = std::filesystem::path(root_);
    std::size_t start = 0;
    // Walks the album part by part: "Trips/2024" joins "Trips", then "2024". Empty parts from
    // doubled or trailing slashes are skipped, and an empty album leaves the root itself. A part
    // that SafeJoin refuses empties folder and ends the loop.
    while (folder && start <= album.size()) {
        const std::size_t slash = album.find('/', start);
        const std::string part = album.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) folder = SafeJoin(*folder, part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    const std::optional<std::filesystem::path> path = folder ? SafeJoin(*folder, name) : std::nullopt;
    if (!path) return finish(false, "refused album or file name \"" + album + "/" + fileName + "\"");
    const std::vector<std::uint8_t> bytes = jpeg ? EncodeJpeg(picture, 90) : EncodePng(picture);
    // An empty result is how the encoders' failure is recognised; stopping here avoids leaving an
    // empty picture file.
    if (bytes.empty()) return finish(false, "could not encode " + name);
    try {
        Directory::Create(path->parent_path());
        File::WriteAtomic(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        return finish(false, e.what());
    }
    // Outside the try block, so an exception thrown by the callback isn't reported as a failed
    // save.
    return finish(true, path->string());
}

bool RecordingGallery::SaveImageToGallery(const PixelBuffer& picture, const std::string& album,
                                          const std::string& fileName, const SaveCallback& done) {
    // A scripted failure records nothing in saved.
    if (failSaves) {
        if (done) done(false, "scripted failure");
        return false;
    }
    saved.push_back({album, fileName, picture});
    if (done) done(true, album + "/" + fileName);
    return true;
}

void Gallery::Install(std::shared_ptr<GalleryService> service) { Installed() = std::move(service); }

std::shared_ptr<RecordingGallery> Gallery::InstallFake() {
    auto fake = std::make_shared<RecordingGallery>();
    Installed() = fake;
    return fake;
}

void Gallery::Reset() { Installed().reset(); }

GalleryService& Gallery::current() {
    if (Installed()) return *Installed();
    // Not kept: the data folder belongs to the running runtime.
    static std::unique_ptr<DesktopGallery> desktop;
    // Each call without an installed service replaces the previous desktop gallery, so a reference
    // from an earlier call is dead by then. Use the result at once rather than storing it.
    desktop = std::make_unique<DesktopGallery>((std::filesystem::path(Application::persistentDataPath()) / "gallery").string());
    return *desktop;
}

} // namespace engine
