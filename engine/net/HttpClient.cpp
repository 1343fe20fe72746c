#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <strings.h>
#include <deque>
#include <mutex>
#include <thread>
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
    std::vector<std::weak_ptr<HttpOperation>> ops;

    ~NetScope() override { End(); }
    void OnApplicationQuit() override { End(); }
    void OnShutdown() override { End(); }

    void Track(const std::shared_ptr<HttpOperation>& op) {
        std::erase_if(ops, [](const auto& w) {
            auto o = w.lock();
            return !o || o->isDone();
        });
        ops.push_back(op);
    }

private:
    void End() {
        {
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
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
        curl_global_cleanup();
    }

    void Submit(Job job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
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
                ++idle_;
                wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
                --idle_;
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            Perform(job);
        }
    }

    void Perform(const Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    std::atomic<bool> stop_{false};
};

WorkerPool& Pool() {
    static WorkerPool pool;
    return pool;
}

void PostIfAlive(const Alive& alive, std::function<void()> work) {
    std::lock_guard lock(PostMutex());
    if (!alive->load() || Pool().stopping()) return;
    PostToMainThread([alive, work = std::move(work)] {
        if (alive->load()) work();
    });
}

struct Transfer {
    const Job* job = nullptr;
    std::string body;
    std::FILE* file = nullptr;
    std::uint64_t received = 0;
    float lastPosted = -1;
    std::chrono::steady_clock::time_point lastPostTime{};
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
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
    if (t->job->op->abortRequested() || Pool().stopping()) return 1;
    if (dlTotal <= 0) return 0;
    const float p = static_cast<float>(static_cast<double>(dlNow) / static_cast<double>(dlTotal));
    const auto now = std::chrono::steady_clock::now();
    if (p - t->lastPosted >= 0.01f && now - t->lastPostTime >= std::chrono::milliseconds(50)) {
        t->lastPosted = p;
        t->lastPostTime = now;
        std::shared_ptr<HttpOperation> op = t->job->op;
        const auto bytes = static_cast<std::uint64_t>(dlNow);
        PostIfAlive(t->job->alive, [op, p, bytes] { op->ReportProgress(p, bytes); });
    }
    return 0;
}

bool HasHeader(const HttpRequest& r, const char* name) {
    for (const auto& [key, value] : r.headers)
        if (strcasecmp(key.c_str(), name) == 0) return true;
    return false;
}

void WorkerPool::Perform(const Job& job) {
    const HttpRequest& request = job.op->request();
    HttpOperation::Outcome outcome;
    Transfer transfer;
    transfer.job = &job;

    std::filesystem::path partPath;
    if (!request.downloadPath.empty()) {
        partPath = request.downloadPath;
        partPath += ".part";
        std::error_code ec;
        std::filesystem::create_directories(request.downloadPath.parent_path(), ec);
        transfer.file = std::fopen(partPath.c_str(), "wb");
        if (!transfer.file) {
            outcome.error = "cannot open " + partPath.string() + " for writing";
            PostIfAlive(job.alive, [op = job.op, outcome] { op->Finish(outcome); });
            return;
        }
    }

    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, UrlPolicy::allowPlainHttp() ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Decodes deflate and gzip replies; a request's own Accept-Encoding header still wins.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        if (!HasHeader(request, "Content-Type"))
            headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        headers = curl_slist_append(headers, "Expect:"); // no 100-continue round trip
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    bool fileOk = true;
    if (transfer.file) fileOk = std::fclose(transfer.file) == 0;

    outcome.responseCode = status;
    outcome.downloadedBytes = transfer.received;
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
        outcome.error = "cannot write " + partPath.string();
    } else {
        outcome.result = HttpResult::Success;
    }
    outcome.body = std::move(transfer.body);

    if (!partPath.empty()) {
        std::error_code ec;
        if (outcome.result == HttpResult::Success) {
            std::filesystem::rename(partPath, request.downloadPath, ec);
            if (ec) {
                outcome.result = HttpResult::ConnectionError;
                outcome.error = "cannot replace " + request.downloadPath.string() + ": " + ec.message();
                std::filesystem::remove(partPath, ec);
            }
        } else {
            std::filesystem::remove(partPath, ec);
        }
    }
    PostIfAlive(job.alive, [op = job.op, outcome = std::move(outcome)]() mutable { op->Finish(std::move(outcome)); });
}

NetScope* ScopeOfCurrentRuntime() {
    Runtime* runtime = Runtime::current();
    if (!runtime) return nullptr;
    if (auto* scope = runtime->GetSystem<NetScope>()) return scope;
    return runtime->AddSystem(std::make_unique<NetScope>());
}

Alive& DetachedAlive() {
    static Alive alive = std::make_shared<std::atomic<bool>>(true);
    return alive;
}

} // namespace

std::shared_ptr<HttpOperation> HttpClient::Send(HttpRequest request) {
    auto op = std::make_shared<HttpOperation>(std::move(request));
    NetScope* scope = ScopeOfCurrentRuntime();
    Alive alive = scope ? scope->alive : DetachedAlive();
    if (scope) scope->Track(op);

    if (std::string refused = UrlPolicy::Check(op->request().url); !refused.empty()) {
        Debug::LogWarning("HTTP request refused: " + refused);
        HttpOperation::Outcome outcome;
        outcome.result = HttpResult::ConnectionError;
        outcome.error = "refused: " + refused;
        PostIfAlive(alive, [op, outcome] { op->Finish(outcome); });
        return op;
    }
    Pool().Submit({op, alive});
    return op;
}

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
    auto ops = scope->ops;
    for (auto& w : ops)
        if (auto op = w.lock()) op->Abort();
}

} // namespace engine
