#pragma once
// HTTP client on libcurl. Requests run on a small pool of worker threads; progress and
// completions are handed to the main-thread queue, so callbacks and waiting routines run on
// the main thread. Several requests may run at once; no retry; redirects are followed (to
// addresses the URL policy allows); TLS certificate and host-name verification stay on.
//
// Requests started under a runtime belong to it: when that runtime shuts down they are
// aborted and their late replies dropped.

#include <memory>

#include "engine/net/HttpOperation.h"

namespace engine {

class HttpClient {
public:
    // Starts the request; the operation is never done before this returns. A URL refused by
    // UrlPolicy completes in the next queue phase as a connection error with the reason.
    static std::shared_ptr<HttpOperation> Send(HttpRequest request);
    // Requests not yet finished (for tests and shutdown).
    static int inFlight();
    // Aborts every unfinished request (main thread).
    static void AbortAll();
};

} // namespace engine
