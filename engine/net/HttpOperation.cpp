/*
 * An abort and a reply both end in Finish, and the first to arrive decides the outcome, since
 * later calls return at the done check.
 */
#include "engine/net/HttpOperation.h"

namespace engine {

void HttpOperation::Abort() {
    abort_.store(true);
    if (isDone()) return;
    Outcome outcome;
    outcome.result = HttpResult::ConnectionError;
    outcome.error = "aborted";
    Finish(std::move(outcome));
}

void HttpOperation::Finish(Outcome outcome) {
    if (isDone()) return;
    result_ = outcome.result;
    responseCode_ = outcome.responseCode;
    error_ = std::move(outcome.error);
    body_ = std::move(outcome.body);
    downloadedBytes_ = outcome.downloadedBytes;
    if (result_ == HttpResult::Success) SetProgress(1);
    // Comes last, so code that reacts to completion reads the stored outcome.
    Complete();
}

void HttpOperation::ReportProgress(float progress, std::uint64_t downloadedBytes) {
    if (isDone()) return;
    SetProgress(progress);
    downloadedBytes_ = downloadedBytes;
}

} // namespace engine
