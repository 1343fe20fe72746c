/*
 * Keeps one current fault plan that requests draw from while another thread may replace it. A
 * server thread claims a fault with Take and, for a late reply, blocks in WaitLate until the delay
 * ends, ReleaseHeld is called or the server stops. The mutex guards the plan and the release flag
 * together.
 */
#include "tools/playroom-server/FaultSwitch.h"

#include <chrono>

namespace playroom_server {

std::optional<Fault> ParseFault(const std::string& name) {
    if (name == "none") return Fault::None;
    if (name == "500") return Fault::Status500;
    if (name == "503") return Fault::Status503;
    if (name == "close") return Fault::CloseConnection;
    if (name == "late") return Fault::LateReply;
    if (name == "malformed") return Fault::MalformedBody;
    if (name == "rpc_error") return Fault::RpcError;
    return std::nullopt;
}

const char* FaultName(Fault fault) {
    switch (fault) {
    case Fault::None: return "none";
    case Fault::Status500: return "500";
    case Fault::Status503: return "503";
    case Fault::CloseConnection: return "close";
    case Fault::LateReply: return "late";
    case Fault::MalformedBody: return "malformed";
    case Fault::RpcError: return "rpc_error";
    }
    return "?";
}

void FaultSwitch::Set(FaultPlan plan) {
    std::lock_guard lock(mutex_);
    plan_ = std::move(plan);
    // A new plan holds its replies again, even after an earlier release.
    releasedHeld_ = false;
}

void FaultSwitch::ReleaseHeld() {
    {
        std::lock_guard lock(mutex_);
        releasedHeld_ = true;
    }
    released_.notify_all();
}

void FaultSwitch::WaitLate(const FaultPlan& plan, const std::atomic<bool>& stopping) {
    // Any negative delay, such as kHold, means no deadline, and until is then ignored.
    const bool held = plan.delaySeconds < 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(held ? 0 : plan.delaySeconds);
    std::unique_lock lock(mutex_);
    // Wakes now and then to notice a stopping server, which does not notify.
    while (!stopping && !releasedHeld_ && (held || std::chrono::steady_clock::now() < until))
        released_.wait_for(lock, std::chrono::milliseconds(10));
}

FaultPlan FaultSwitch::Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    if (plan_.fault == Fault::None || plan_.count == 0) return {};
    const std::string& p = plan_.path;
    // Compares the end of the path: "colors.xml" matches "/shapes/colors.xml". The size check
    // keeps the subtraction from wrapping.
    if (!p.empty() && (path.size() < p.size() || path.compare(path.size() - p.size(), p.size(), p) != 0)) return {};
    FaultPlan taken = plan_;
    // A count of 2 serves two requests and then resets the plan; -1 is never decremented.
    if (plan_.count > 0 && --plan_.count == 0) plan_ = {};
    return taken;
}

} // namespace playroom_server
