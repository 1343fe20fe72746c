/*
 * Serves two JSON banner lists and the pictures they point to, drawing each picture as a PNG on
 * request. A list gives absolute picture addresses on the requesting host, and the picture route
 * then finds the banner by name in the same two arrays. Both kinds of answer are built in full
 * first and then offered to Faulted, which may send an error, half the body or a broken transfer
 * instead.
 */
#include "tools/playroom-server/BannerRoutes.h"

#include <httplib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/ImageCodec.h"
#include "tools/playroom-server/FaultSwitch.h"

namespace playroom_server {

namespace {
// The name is both the file stem in imagePath and the key the picture route looks for, so keep it
// unique across both arrays and within letters, digits, _ and -.
struct DemoBanner {
    const char* name;
    engine::Color32 colour;
    const char* link;
};
constexpr DemoBanner kMenuBanners[] = {
    {"menu-coloring", {250, 170, 60, 255}, "https://example.com/playroom/coloring"},
    {"menu-shapes", {90, 170, 240, 255}, "https://example.com/playroom/shapes"},
};
constexpr DemoBanner kShapesBanners[] = {
    {"shapes-cars", {230, 90, 90, 255}, "https://example.com/playroom/cars"},
    {"shapes-lullaby", {140, 110, 220, 255}, "https://example.com/playroom/lullaby"},
};

// A card of the banner's colour with lighter diagonal stripes.
std::string DemoPicture(engine::Color32 colour, int width, int height) {
    engine::PixelBuffer image(width, height, colour);
    // Stripes follow x + y: sums 0 to 11 are lightened, 12 to 23 keep the colour, and so on.
    // Lightening goes halfway to white, so 170 becomes (170 + 255) / 2 = 212 and no channel can
    // pass 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (((x + y) / 12) % 2 == 0) {
                engine::Color32& p = image.at(x, y);
                p.r = static_cast<std::uint8_t>((p.r + 255) / 2);
                p.g = static_cast<std::uint8_t>((p.g + 255) / 2);
                p.b = static_cast<std::uint8_t>((p.b + 255) / 2);
            }
    const auto bytes = engine::EncodePng(image);
    return std::string(bytes.begin(), bytes.end());
}

template <size_t N>
std::string List(const DemoBanner (&banners)[N], const std::string& host) {
    nlohmann::ordered_json groups = nlohmann::ordered_json::array();
    for (const DemoBanner& b : banners) {
        nlohmann::ordered_json item = {{"language", "en"},
                                       {"imagePath", "http://" + host + "/banners/img/" + b.name + ".png"},
                                       {"url", b.link}};
        groups.push_back({{"bannersLocalized", nlohmann::ordered_json::array({item})}});
    }
    return nlohmann::ordered_json{{"marketingBannersLocolized", groups}}.dump(2);
}

// The fault for a banner request; true when it answered already.
bool Faulted(FaultSwitch& faults, httplib::Response& res, const std::string& body, const char* type) {
    const FaultPlan fault = faults.Take("banners");
    switch (fault.fault) {
    case Fault::Status500:
    case Fault::Status503:
        res.status = fault.fault == Fault::Status500 ? 500 : 503;
        res.set_content("banners unavailable", "text/plain");
        return true;
    case Fault::MalformedBody: res.set_content(body.substr(0, body.size() / 2), type); return true;
    case Fault::CloseConnection: {
        // The provider runs after the handler has returned, so it must own the body. It announces
        // the full size, sends half and returns false on the next call, which ends the connection
        // early: 1001 bytes announced, 500 sent.
        auto shared = std::make_shared<std::string>(body);
        res.set_content_provider(shared->size(), type, [shared](size_t offset, size_t, httplib::DataSink& sink) {
            const size_t half = shared->size() / 2;
            if (offset < half) sink.write(shared->data() + offset, half - offset);
            return offset < half;
        });
        return true;
    }
    // Other faults, such as a late reply, have no effect here and the caller sends its normal
    // answer.
    default: return false;
    }
}
} // namespace

// The handlers keep references to faults and requests, so both must outlive the server's use of
// these routes.
void MountBannerRoutes(httplib::Server& http, FaultSwitch& faults, std::atomic<int>& requests) {
    auto list = [&faults, &requests](auto banners) {
        return [&faults, &requests, banners](const httplib::Request& req, httplib::Response& res) {
            requests.fetch_add(1);
            const std::string body = banners(req.get_header_value("Host"));
            if (Faulted(faults, res, body, "application/json")) return;
            res.set_content(body, "application/json");
        };
    };
    http.Get("/banners/menu.json", list([](const std::string& host) { return List(kMenuBanners, host); }));
    http.Get("/adv/zovra/json.txt", list([](const std::string& host) { return List(kShapesBanners, host); }));
    http.Get(R"(/banners/img/([A-Za-z0-9_-]+)\.png)", [&faults, &requests](const httplib::Request& req,
                                                                            httplib::Response& res) {
        requests.fetch_add(1);
        const std::string name = req.matches[1];
        std::string body;
        if (name == "tiny") body = DemoPicture({200, 200, 200, 255}, 3, 3);
        for (const DemoBanner& b : kMenuBanners)
            if (name == b.name) body = DemoPicture(b.colour, 360, 120);
        for (const DemoBanner& b : kShapesBanners)
            if (name == b.name) body = DemoPicture(b.colour, 400, 120);
        // An encoded PNG is never empty, so an empty body means that no name matched. The test
        // comes before Faulted, so an unknown name gets 404 whatever fault is planned.
        if (body.empty()) {
            res.status = 404;
            res.set_content("no such banner", "text/plain");
            return;
        }
        if (Faulted(faults, res, body, "image/png")) return;
        res.set_content(body, "image/png");
    });
}

} // namespace playroom_server
