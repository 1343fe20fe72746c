/*
 * Registers a GET route for each of three fixed file names and answers from the folder, unless a
 * claimed fault changes the reply. The file is opened anew on each request, so edits show without
 * a restart.
 */
#include "tools/playroom-server/LevelRoutes.h"

#include <httplib.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "tools/playroom-server/FaultSwitch.h"

namespace playroom_server {

void MountLevelRoutes(httplib::Server& http, std::filesystem::path folder, FaultSwitch& faults, std::atomic<int>& requests) {
    for (const char* name : {"colors.xml", "sizes.xml", "names.xml"}) {
        const std::string route = std::string("/shapes/") + name;
        // The handler outlives this call, so it copies the folder and route but refers to faults
        // and requests, which must live as long as the server handles requests.
        http.Get(route, [folder, name, route, &faults, &requests](const httplib::Request&, httplib::Response& res) {
            requests.fetch_add(1);
            FaultPlan fault = faults.Take(route);
            // Asked only when the route itself drew nothing, so one request uses up at most one of
            // a counted plan.
            if (fault.fault == Fault::None) fault = faults.Take("levels");
            if (fault.fault == Fault::Status500 || fault.fault == Fault::Status503) {
                res.status = fault.fault == Fault::Status500 ? 500 : 503;
                res.set_content("levels unavailable", "text/plain");
                return;
            }
            std::ifstream in(folder / name, std::ios::binary);
            if (!in) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            auto body = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (fault.fault == Fault::MalformedBody) {
                // The length sent matches the cut text, so the client sees a complete HTTP reply
                // with broken XML.
                res.set_content(body->substr(0, body->size() / 2), "application/xml");
                return;
            }
            if (fault.fault == Fault::CloseConnection) {
                // Announces the full size but stops halfway: of 100 bytes it writes 50, and the
                // next call, at offset 50, returns false, which ends the connection. The shared
                // pointer keeps the text alive after the handler returns.
                res.set_content_provider(body->size(), "application/xml", [body](size_t offset, size_t, httplib::DataSink& sink) {
                    const size_t half = body->size() / 2;
                    if (offset < half) sink.write(body->data() + offset, half - offset);
                    return offset < half;
                });
                return;
            }
            res.set_content(*body, "application/xml");
        });
    }
}

} // namespace playroom_server
