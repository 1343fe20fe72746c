#pragma once
// One request in flight. Done, progress and the reply are updated on the main thread only
// (from the main-thread queue), so game code and routines read them without locking:
//
//   auto op = engine::HttpClient::Send(engine::HttpRequest::Post(url, json, headers));
//   co_yield op;                              // inside a routine
//   if (op->result() == engine::HttpResult::Success) Use(op->text());

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/net/HttpRequest.h"

namespace engine {

class HttpOperation : public AsyncOperation {
public:
    explicit HttpOperation(HttpRequest request) : request_(std::move(request)) {}

    const HttpRequest& request() const { return request_; }
    HttpResult result() const { return result_; }
    bool succeeded() const { return result_ == HttpResult::Success; }
    long responseCode() const { return responseCode_; } // 0 when no reply came
    const std::string& error() const { return error_; } // "" on success
    const std::string& text() const { return body_; }   // reply body (bytes; empty for file downloads)
    std::uint64_t downloadedBytes() const { return downloadedBytes_; }

    // Main thread: ends the request at once as a connection error "aborted"; a reply that
    // arrives later is dropped. Nothing happens when it is already done.
    void Abort();
    bool abortRequested() const { return abort_.load(); }
    // Any thread: tells the transfer to stop without completing the operation (runtime
    // shutdown, when no callback may run any more).
    void RequestStop() { abort_.store(true); }

    // For the client: the outcome, on the main thread.
    struct Outcome {
        HttpResult result = HttpResult::ConnectionError;
        long responseCode = 0;
        std::string error;
        std::string body;
        std::uint64_t downloadedBytes = 0;
    };
    void Finish(Outcome outcome);
    void ReportProgress(float progress, std::uint64_t downloadedBytes);

private:
    HttpRequest request_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
    std::uint64_t downloadedBytes_ = 0;
    std::atomic<bool> abort_{false};
};

} // namespace engine
