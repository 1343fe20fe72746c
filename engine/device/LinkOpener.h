#pragma once
// Opening links outside the app: store page, privacy and terms pages, banner links, "mailto:".
// Only http, https, mailto and the store scheme "market" pass, and nothing with control
// characters (or blanks: an address carries them percent-encoded); the rest is refused and
// logged. The desktop hands the link as one argument to `xdg-open` through posix_spawn: no shell
// ever reads it.

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Called only with links that passed `IsOpenable`.
    virtual bool OpenChecked(const std::string& url) = 0;

    static bool IsOpenable(const std::string& url);
    // Checks, then opens through the installed opener. False when refused or not started.
    static bool Open(const std::string& url);
};

class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool OpenChecked(const std::string& url) override;

private:
    std::string program_;
};

class RecordingLinkOpener final : public LinkOpener {
public:
    bool OpenChecked(const std::string& url) override;
    std::vector<std::string> opened() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
};

} // namespace engine
