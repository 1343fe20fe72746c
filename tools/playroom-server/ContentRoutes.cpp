/*
 * Serves a catalogue and bundle files from a folder, with planned faults in place of a normal
 * transfer. Each route counts the request, settles the path and leaves the rest to Serve, which
 * takes the fault, reads the whole file into memory and picks how to send it. The two disturbed
 * transfers use content providers, which run after the handler has returned and therefore share
 * ownership of the body.
 */
#include "tools/playroom-server/ContentRoutes.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "tools/playroom-server/FaultSwitch.h"

namespace playroom_server {

namespace {

// Slashes are not among the accepted characters, so the name stays a single path component below
// "bundles". A leading dot is refused, and so is ".." anywhere, even in "a..b".
bool SafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}

bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void Serve(const std::filesystem::path& path, const char* type, FaultSwitch& faults, httplib::Response& res) {
    // Taken before the file is read, so a planned 500 or 503 answers even for a missing file,
    // while the other faults need the file to exist.
    const FaultPlan fault = faults.Take("content");
    if (fault.fault == Fault::Status500 || fault.fault == Fault::Status503) {
        res.status = fault.fault == Fault::Status500 ? 500 : 503;
        res.set_content("content unavailable", "text/plain");
        return;
    }
    auto body = std::make_shared<std::string>();
    if (!ReadFile(path, *body)) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    if (fault.fault == Fault::CloseConnection) {
        // Announces the whole body, sends half of it, then drops the connection.
        res.set_content_provider(body->size(), type, [body](size_t offset, size_t, httplib::DataSink& sink) {
            // The first call sends half (500 of 1001 bytes) and returns true; the next starts at
            // offset 500 and returns false, which drops the connection.
            const size_t half = body->size() / 2;
            if (offset < half) sink.write(body->data() + offset, half - offset);
            return offset < half;
        });
        return;
    }
    if (fault.fault == Fault::LateReply) {
        // Sends the headers, then nothing for `delaySeconds`: a stalled transfer.
        const double delay = fault.delaySeconds;
        res.set_content_provider(body->size(), type, [body, delay](size_t offset, size_t, httplib::DataSink& sink) {
            // Waits only before the first byte, in 10 ms steps, so that a client that has gone
            // away ends the wait early.
            if (offset == 0) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
                while (std::chrono::steady_clock::now() < until && sink.is_writable())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            sink.write(body->data() + offset, body->size() - offset);
            return true;
        });
        return;
    }
    res.set_content(*body, type);
}

} // namespace

// The folder is copied into each handler, but faults and requests are held by reference and must
// outlive the server's use of these routes.
void MountContentRoutes(httplib::Server& http, std::filesystem::path folder, FaultSwitch& faults,
                        std::atomic<int>& requests) {
    http.Get("/content/catalog.json", [folder, &faults, &requests](const httplib::Request&, httplib::Response& res) {
        requests.fetch_add(1);
        Serve(folder / "catalog.json", "application/json", faults, res);
    });
    http.Get(R"(/content/bundles/([^/]+))", [folder, &faults, &requests](const httplib::Request& req,
                                                                          httplib::Response& res) {
        requests.fetch_add(1);
        const std::string name = req.matches[1];
        if (!SafeFileName(name)) {
            res.status = 400;
            res.set_content("bad bundle name", "text/plain");
            return;
        }
        Serve(folder / "bundles" / name, "application/octet-stream", faults, res);
    });
}

} // namespace playroom_server
