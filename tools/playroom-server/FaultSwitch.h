#pragma once
// Makes the server fail on purpose so clients' fault paths meet a real peer.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

namespace playroom_server {

enum class Fault {
    None,
    Status500,       // "500 Internal Server Error", request not processed
    Status503,       // "503 Service Unavailable", request not processed
    CloseConnection, // headers sent, then the connection is closed mid-body; not processed
    LateReply,       // processed, answered after `delaySeconds` (past a client's time-out), or held
                     // until released when `delaySeconds` is FaultPlan::kHold
    MalformedBody,   // processed, answered 200 with a truncated JSON body
    RpcError,        // not processed, answered 200 with a JSON-RPC error object
};

// "none", "500", "503", "close", "late", "malformed", "rpc_error"; nullopt for anything else.
std::optional<Fault> ParseFault(const std::string& name);
const char* FaultName(Fault fault);

struct FaultPlan {
    // A late reply held until FaultSwitch::ReleaseHeld or the server stops: a test that needs
    // a client to give up, or a request to stay in flight, does not race the machine's speed.
    static constexpr double kHold = -1;

    FaultPlan(Fault f = Fault::None, int n = -1, double delay = 2, std::string onlyPath = {})
        : fault(f), count(n), delaySeconds(delay), path(std::move(onlyPath)) {}

    Fault fault = Fault::None;
    int count = -1;            // requests to fail; -1 = every request until changed
    double delaySeconds = 2;   // for LateReply; kHold: until released
    std::string path;          // only requests whose path ends with this; "" = every endpoint
};

class FaultSwitch {
public:
    void Set(FaultPlan plan);
    void Clear() { Set({}); }
    // The fault for one request to `path` (consumes one of a counted plan).
    FaultPlan Take(const std::string& path);

    // Answers the replies held so far, and lets the current plan's later ones go without a hold
    // (until the next Set).
    void ReleaseHeld();
    // Waits out a late reply's delay or hold; ends early once `stopping` is set.
    void WaitLate(const FaultPlan& plan, const std::atomic<bool>& stopping);

private:
    std::mutex mutex_;
    std::condition_variable released_;
    FaultPlan plan_;
    bool releasedHeld_ = false;
};

} // namespace playroom_server
