/*
 * Runs HTTP transfers with blocking libcurl calls on worker threads and reports back through the
 * main-thread queue. Send wraps the request in an operation, tracks it in the current runtime's
 * NetScope, checks the URL and submits a Job to the WorkerPool. A worker takes the job through
 * Transmit, where OnData collects the body and OnProgress reports and watches for aborts, and
 * Deliver posts the outcome. Progress and outcomes pass through PostIfAlive, which shares an alive
 * flag with the scope: once the scope ends, the flag is false and nothing more reaches the
 * operations this way.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <strings.h>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/net/UrlPolicy.h"

namespace engine {

namespace {

using Alive = std::shared_ptr<std::atomic<bool>>;

// Held while a worker checks that its runtime is alive and posts into its queue, and while a
// runtime's scope ends, so that no worker posts into a runtime that is going away.
std::mutex& PostMutex() {
    static std::mutex m;
    return m;
}

// Ties requests to the runtime that started them: when it quits or goes away, transfers are
// told to stop and replies that were already posted are dropped instead of reaching objects
// that no longer exist.
class NetScope final : public System {
public:
    Alive alive = std::make_shared<std::atomic<bool>>(true);
    // Weak references, so tracking does not prolong an operation's life; the job and the posted
    // callbacks hold the shared ones.
    std::vector<std::weak_ptr<HttpOperation>> ops;

    ~NetScope() override { End(); }
    void OnApplicationQuit() override { End(); }
    void OnShutdown() override { End(); }

    void Track(const std::shared_ptr<HttpOperation>& op) {
        // Finished and vanished operations are pruned at each new request, which keeps the list
        // from growing over a long session.
        std::erase_if(ops, [](const auto& w) {
            auto o = w.lock();
            return !o || o->isDone();
        });
        ops.push_back(op);
    }

private:
    // Reached from quit, shutdown and the destructor, so it has to tolerate being run again: the
    // flag simply stays false.
    void End() {
        {
            // Taking the lock means a worker is either done posting, in which case the queued
            // callback sees the false flag and does nothing, or has yet to look and will not post.
            std::lock_guard lock(PostMutex());
            alive->store(false);
        }
        for (auto& w : ops)
            if (auto op = w.lock()) op->RequestStop();
        ops.clear();
    }
};

struct Job {
    std::shared_ptr<HttpOperation> op;
    // Shared with the scope rather than pointing into it, so a worker can still read the flag
    // after the scope is destroyed.
    Alive alive;
};

class WorkerPool {
public:
    static constexpr size_t kMaxThreads = 8;

    WorkerPool() {
        // Constructed first, so it outlives the pool: workers still post while the pool joins them.
        PostMutex();
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    ~WorkerPool() {
        {
            // stop_ changes under the mutex so that a worker between testing its wait condition
            // and falling asleep cannot miss the wake-up.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // Running transfers end early because OnProgress sees stopping(). curl's global state may
        // be released only after the last worker has joined.
        for (auto& t : threads_) t.join();
        curl_global_cleanup();
    }

    void Submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            // Threads start on demand: with three workers all busy a fourth is added, while with
            // eight busy the job waits in the queue.
            if (idle_ == 0 && threads_.size() < kMaxThreads) threads_.emplace_back([this] { Run(); });
        }
        wake_.notify_one();
    }

    bool stopping() const { return stop_.load(); }

private:
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                // idle_ is changed only while mutex_ is held, and Submit reads it under the same
                // lock to decide whether to add a thread.
                ++idle_;
                wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
                --idle_;
                // Stopping takes priority over waiting work: jobs still in the queue are not
                // started.
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs outside the lock, so other workers and Submit are not blocked for the length of
            // a transfer.
            Perform(job);
        }
    }

    void Perform(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    // Atomic because stopping() reads it without taking mutex_.
    std::atomic<bool> stop_{false};
};

WorkerPool& Pool() {
    static WorkerPool pool;
    return pool;
}

void PostIfAlive(const Alive& alive, std::function<void()> work) {
    std::lock_guard lock(PostMutex());
    if (!alive->load() || Pool().stopping()) return;
    // The flag is tested again when the callback runs, since the runtime may end between posting
    // and the queue being processed.
    PostToMainThread([alive, work = std::move(work)] {
        if (alive->load()) work();
    });
}

struct Transfer {
    const Job* job = nullptr;
    std::string body;
    std::FILE* file = nullptr;
    std::uint64_t received = 0;
    bool tooLarge = false; // the body went past the request's maxBodyBytes
    // Starting at -1 lets a first report of 0 pass the one-percent test in OnProgress.
    float lastPosted = -1;
    std::chrono::steady_clock::time_point lastPostTime{};
};

// curl's write callback, run on the worker inside curl_easy_perform. Returning anything other than
// the number of bytes offered makes curl end the transfer with a write error.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const std::optional<std::uint64_t>& limit = t->job->op->request().maxBodyBytes;
    // A body of exactly the limit is accepted: with a limit of 100 and 90 received, 10 more bytes
    // pass and 11 stop the transfer.
    if (limit && t->received + n > *limit) {
        t->tooLarge = true;
        return 0; // ends the transfer before a byte past the limit is kept
    }
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) return 0; // disk full: ends the transfer
    } else {
        t->body.append(data, n);
    }
    t->received += n;
    return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes curl abort. This test comes first so that replies of unknown length,
    // which leave at the next line without a progress report, can still be stopped.
    if (t->job->op->abortRequested() || Pool().stopping()) return 1;
    if (dlTotal <= 0) return 0;
    const float p = static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal));
    const auto now = std::chrono::steady_clock::now();
    // Both conditions must hold, which limits the load on the main-thread queue: a gain of 2%
    // after 20 ms waits, and so does a gain of 0.5% after a second. The final 100% may go
    // unreported, so completion must be taken from the outcome.
    if (p - t->lastPosted >= 0.01f && now - t->lastPostTime >= std::chrono::milliseconds(50)) {
        t->lastPosted = p;
        t->lastPostTime = now;
        // The callback captures the operation itself, because the Transfer lives on the worker's
        // stack and may be gone when the main thread runs it.
        std::shared_ptr<HttpOperation> op = t->job->op;
        const auto bytes = static_cast<std::uint64_t>(dlNow);
        PostIfAlive(t->job->alive, [op, p, bytes] { op->ReportProgress(p, bytes); });
    }
    return 0;
}

bool HasHeader(const HttpRequest& r, const char* name) {
    // HTTP header names ignore case, so a caller's "content-type" has to count as "Content-Type".
    for (const auto& [key, value] : r.headers)
        if (strcasecmp(key.c_str(), name) == 0) return true;
    return false;
}

// Owners of the curl handles, so that nothing leaks when a step throws or returns early.
struct EasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class HeaderList {
public:
    // False when curl could not grow the list (it keeps the old one then).
    bool Append(const std::string& line) {
        // Once the list has entries, curl returns the same head again. Ownership is therefore
        // released before the reset below, which would otherwise free the list just extended.
        curl_slist* grown = curl_slist_append(list_.get(), line.c_str());
        if (!grown) return false;
        (void)list_.release();
        list_.reset(grown);
        return true;
    }
    curl_slist* get() const { return list_.get(); }

private:
    std::unique_ptr<curl_slist, SlistFree> list_;
};

// The download's ".part" file: closed on every path, removed unless it was moved into place.
class PartFile {
public:
    PartFile() = default;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    // Closes before removing. The error code version of remove keeps a failure, such as a file
    // that was never created, from throwing out of a destructor.
    ~PartFile() {
        if (file_) std::fclose(file_);
        if (!path_.empty() && !kept_) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
    }

    bool Open(const std::filesystem::path& target) {
        path_ = target;
        // Appends to the full name, so "maps/a.zip" is written as "maps/a.zip.part" in the same
        // directory and can later be renamed into place.
        path_ += ".part";
        std::error_code ec;
        // An error here is not examined, because the fopen below fails if the directory is
        // unusable.
        std::filesystem::create_directories(target.parent_path(), ec);
        file_ = std::fopen(path_.c_str(), "wb");
        return file_ != nullptr;
    }
    // True when every byte reached the disk.
    bool Close() {
        // Clearing file_ keeps the destructor from closing twice. fclose flushes buffered data, so
        // a full disk may show up only here; with no file open the result is true, which suits
        // in-memory requests.
        std::FILE* file = std::exchange(file_, nullptr);
        return !file || std::fclose(file) == 0;
    }
    // Moves the finished file over `target`; the error text when that fails.
    std::string MoveTo(const std::filesystem::path& target) {
        std::error_code ec;
        std::filesystem::rename(path_, target, ec);
        if (ec) return "cannot replace " + target.string() + ": " + ec.message();
        // Set only after a successful rename; until then the destructor still deletes the partial
        // file.
        kept_ = true;
        return {};
    }
    std::FILE* file() const { return file_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool kept_ = false;
};

// Transport, redirects, TLS and callbacks; the same for every request.
void SetCommonOptions(CURL* curl, const HttpRequest& request, Transfer& transfer, char* errorText) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Keeps curl from using signals for its timeouts, which does not work with transfers on
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects get a narrower list than the first URL: a server's reply cannot lead to a file
    // address, and plain HTTP depends on the policy.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, UrlPolicy::allowPlainHttp() ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Decodes deflate and gzip replies; a request's own Accept-Encoding header still wins.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // Zero or negative values leave curl's own default in force. Seconds become milliseconds, so
    // 2.5 is passed as 2500.
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    if (request.connectTimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000.0));
    if (request.stallSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Gives up when less than one byte per second arrives for this long. The option takes
        // whole seconds: 2.6 rounds to 3, and 0.3 is raised to 1.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(request.stallSeconds + 0.5)));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // curl calls the progress callback only with this switched to 0; without it aborts and pool
    // shutdown would go unnoticed during a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
}

// The request's headers and, for a POST, its body. False when the header list could not be built.
bool SetMethodAndHeaders(CURL* curl, const HttpRequest& request, HeaderList& headers) {
    for (const auto& [name, value] : request.headers)
        if (!headers.Append(name + ": " + value)) return false;
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl does not copy the body. It stays valid because the request belongs to the
        // operation, which the job holds for the whole transfer. The explicit size below allows
        // zero bytes inside it.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // Without a Content-Type of its own, curl would label the body as a URL-encoded form.
        if (!HasHeader(request, "Content-Type") && !headers.Append("Content-Type: application/octet-stream"))
            return false;
        if (!headers.Append("Expect:")) return false; // no 100-continue round trip
    }
    // Set last, when the list is complete. curl does not copy it, so the HeaderList must outlive
    // the transfer.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    return true;
}

// What the finished transfer means for the caller.
HttpOperation::Outcome Classify(const Job& job, CURLcode code, long status, const char* errorText, bool fileOk,
                                const PartFile& part) {
    HttpOperation::Outcome outcome;
    outcome.responseCode = status;
    // The checks go from transport to HTTP status to file, and the first failure decides. A
    // completed transfer with status 404 becomes ProtocolError "HTTP 404", while 304 counts as
    // success.
    if (code != CURLE_OK) {
        outcome.result = HttpResult::ConnectionError;
        outcome.error = job.op->abortRequested() ? std::string("aborted")
                        : errorText[0]           ? std::string(errorText)
                                                 : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
        outcome.result = HttpResult::ProtocolError;
        outcome.error = "HTTP " + std::to_string(status);
    } else if (!fileOk) {
        outcome.result = HttpResult::ConnectionError;
        outcome.error = "cannot write " + part.path().string();
    } else {
        outcome.result = HttpResult::Success;
    }
    return outcome;
}

HttpOperation::Outcome Failed(std::string error) {
    HttpOperation::Outcome outcome;
    outcome.result = HttpResult::ConnectionError;
    outcome.error = std::move(error);
    return outcome;
}

void Deliver(const Job& job, HttpOperation::Outcome outcome) {
    // Finish runs on the main thread. The lambda is mutable so that the body can be moved out of
    // its captured outcome instead of copied.
    PostIfAlive(job.alive, [op = job.op, outcome = std::move(outcome)]() mutable { op->Finish(std::move(outcome)); });
}

HttpOperation::Outcome Transmit(const Job& job) {
    const HttpRequest& request = job.op->request();
    Transfer transfer;
    transfer.job = &job;

    // Owns the partial file for the whole function, so each early return and failed outcome below
    // also closes and deletes it.
    PartFile part;
    if (!request.downloadPath.empty()) {
        if (!part.Open(request.downloadPath)) return Failed("cannot open " + part.path().string() + " for writing");
        transfer.file = part.file();
    }

    EasyHandle curl(curl_easy_init());
    if (!curl) return Failed("cannot start a transfer: curl_easy_init failed");
    char errorText[CURL_ERROR_SIZE] = {};
    SetCommonOptions(curl.get(), request, transfer, errorText);
    HeaderList headers;
    if (!SetMethodAndHeaders(curl.get(), request, headers)) return Failed("cannot build the request headers");

    const CURLcode code = curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // The file is closed before classification, since a failed flush must turn an otherwise good
    // reply into an error.
    const bool fileOk = part.Close();

    HttpOperation::Outcome outcome = Classify(job, code, status, errorText, fileOk, part);
    // To curl the stop in OnData is just a write error, so the message is replaced with the real
    // cause. The limit is known to be set, because tooLarge is raised only when there is one.
    if (transfer.tooLarge) {
        outcome.result = HttpResult::ConnectionError;
        outcome.error = "reply larger than the " + std::to_string(*request.maxBodyBytes) + " bytes expected";
    }
    outcome.downloadedBytes = transfer.received;
    outcome.body = std::move(transfer.body);
    // Only a successful reply replaces the target; after an error status or a broken transfer an
    // existing file there stays as it was.
    if (outcome.result == HttpResult::Success && !part.path().empty()) {
        if (std::string error = part.MoveTo(request.downloadPath); !error.empty()) {
            outcome.result = HttpResult::ConnectionError;
            outcome.error = std::move(error);
        }
    }
    return outcome;
}

void WorkerPool::Perform(const Job& job) {
    // A worker thread must not end on an exception: the request fails with it instead.
    try {
        Deliver(job, Transmit(job));
    } catch (const std::exception& e) {
        Deliver(job, Failed(std::string("request failed: ") + e.what()));
    }
}

// Creates the scope on the first request of a runtime. inFlight and AbortAll only look it up, so
// they do not add one.
NetScope* ScopeOfCurrentRuntime() {
    Runtime* runtime = Runtime::current();
    if (!runtime) return nullptr;
    if (auto* scope = runtime->GetSystem<NetScope>()) return scope;
    return runtime->AddSystem(std::make_unique<NetScope>());
}

// Flag for requests sent without a runtime. It stays true, so their replies are held back only
// when the pool is stopping.
Alive& DetachedAlive() {
    static Alive alive = std::make_shared<std::atomic<bool>>(true);
    return alive;
}

} // namespace

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto op = std::make_shared<HttpOperation>(std::move(request));
    NetScope* scope = ScopeOfCurrentRuntime();
    Alive alive = scope ? scope->alive : DetachedAlive();
    // Tracked before the URL check, so a refused request also counts as in flight until its posted
    // outcome is handled.
    if (scope) scope->Track(op);

    if (Status allowed = UrlPolicy::Check(op->request().url); !allowed) {
        Debug::LogWarning("HTTP request refused: " + allowed.error());
        HttpOperation::Outcome outcome;
        outcome.result = HttpResult::ConnectionError;
        outcome.error = "refused: " + allowed.error();
        // Posted rather than finished on the spot, which gives the caller time to attach callbacks
        // to the returned operation.
        PostIfAlive(alive, [op, outcome] { op->Finish(outcome); });
        return op;
    }
    Pool().Submit({op, alive});
    return op;
}

// Counts only the current runtime's requests; those sent without a runtime are not tracked.
int HttpClient::inFlight() {
    Runtime* runtime = Runtime::current();
    NetScope* scope = runtime ? runtime->GetSystem<NetScope>() : nullptr;
    if (!scope) return 0;
    int n = 0;
    for (auto& w : scope->ops)
        if (auto op = w.lock(); op && !op->isDone()) ++n;
    return n;
}

void HttpClient::AbortAll() {
    Runtime* runtime = Runtime::current();
    NetScope* scope = runtime ? runtime->GetSystem<NetScope>() : nullptr;
    if (!scope) return;
    // Iterates over a copy, because a Send made while an operation is being aborted would change
    // scope->ops through Track and invalidate the loop.
    auto ops = scope->ops;
    for (auto& w : ops)
        if (auto op = w.lock()) op->Abort();
}

} // namespace engine
