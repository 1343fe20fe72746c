#pragma once
// The two banner sources with demo banners drawn here (striped PNG cards, no files):
//   GET /banners/menu.json          the menu's banner list
//   GET /adv/zovra/json.txt         the shapes game's banner list
//   GET /banners/img/<name>.png     a demo picture (names as listed; others 404)
//   GET /banners/img/tiny.png       a 3-pixel-wide picture, which the menu must skip
// Both lists have the shape {"marketingBannersLocolized": [{"bannersLocalized": [{"language",
// "imagePath", "url"}]}]}; picture addresses are absolute, on the host the request came to, and the
// links point at https pages. Requests count under "banners"; a fault for path "banners" applies
// (500/503 statuses, "malformed" sends half the body, "close" drops the connection mid-body).

#include <atomic>

namespace httplib {
class Server;
}

namespace playroom_server {

class FaultSwitch;

void MountBannerRoutes(httplib::Server& http, FaultSwitch& faults, std::atomic<int>& requests);

} // namespace playroom_server
