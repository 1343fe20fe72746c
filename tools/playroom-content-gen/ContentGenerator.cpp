#include "tools/playroom-content-gen/ContentGenerator.h"

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/BundleArchive.h"
#include "engine/content/Sha256.h"
#include "engine/render/ImageCodec.h"
#include "tools/playroom-content-gen/Artwork.h"
#include "tools/playroom-content-gen/GameLabels.h"
#include "tools/playroom-content-gen/Sounds.h"
#include "tools/playroom-content-gen/WavEncoder.h"

namespace content_gen {

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("could not write " + path.string());
}

std::vector<std::uint8_t> Png(const engine::PixelBuffer& image) {
    auto bytes = engine::EncodePng(image);
    if (bytes.empty()) throw std::runtime_error("could not encode a PNG image");
    return bytes;
}

void WriteBuiltin(const fs::path& dir) {
    WriteBytes(dir / "menu/sky_day.png", Png(DaySky()));
    WriteBytes(dir / "menu/sky_night.png", Png(NightSky()));
    WriteBytes(dir / "menu/ground.png", Png(Ground()));
    for (std::size_t i = 0; i < kGameLabels.size(); ++i) {
        const GameLabel& game = kGameLabels[i];
        const std::string name(game.name);
        WriteBytes(dir / ("tiles/" + name + ".png"), Png(GameTile(game)));
        WriteBytes(dir / ("sounds/tile_" + name + ".wav"), EncodeWav(Jingle(game.jingleRoot, static_cast<int>(i))));
        if (game.shipsWithApp) WriteBytes(dir / ("previews/" + name + "_preview.png"), Png(GamePreview(game)));
    }
    WriteBytes(dir / "ui/panel.png", Png(Panel()));
    WriteBytes(dir / "ui/button.png", Png(Button()));
    WriteBytes(dir / "ui/button_round.png", Png(RoundButton()));
    WriteBytes(dir / "ui/backdrop.png", Png(Backdrop()));
    WriteBytes(dir / "ui/dot.png", Png(Dot()));
    for (const char* icon : {"home", "settings", "download", "play", "close", "back"})
        WriteBytes(dir / (std::string("ui/icon_") + icon + ".png"), Png(UiIcon(icon)));
    WriteBytes(dir / "sounds/click.wav", EncodeWav(ClickSound()));
    WriteBytes(dir / "sounds/pop.wav", EncodeWav(PopSound()));
    WriteBytes(dir / "sounds/whoosh.wav", EncodeWav(WhooshSound()));
    WriteBytes(dir / "sounds/music.wav", EncodeWav(MenuMusic()));
}

void WriteServer(const fs::path& dir) {
    const fs::path bundles = dir / "bundles";
    fs::create_directories(bundles);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    std::set<std::string> written;
    for (std::size_t i = 0; i < kGameLabels.size(); ++i) {
        const GameLabel& game = kGameLabels[i];
        if (game.shipsWithApp) continue;
        const std::string label(game.name);
        const std::vector<std::string> keys{label + "_preview", label + "/background", label + "/jingle"};
        engine::BundleArchive archive;
        archive.Add(keys[0], Png(GamePreview(game)));
        archive.Add(keys[1], Png(GameBackground(game)));
        archive.Add(keys[2], EncodeWav(Jingle(game.jingleRoot, static_cast<int>(i))));
        const std::vector<std::uint8_t> bytes = archive.Encode();
        const std::string sha = engine::Sha256Hex(bytes);
        const std::string name = label + "_" + sha.substr(0, 8);
        const std::string file = name + ".bundle";
        WriteBytes(bundles / file, bytes);
        written.insert(file);
        nlohmann::ordered_json entry;
        entry["name"] = name;
        entry["label"] = label;
        entry["file"] = file;
        entry["size"] = bytes.size();
        entry["sha256"] = sha;
        entry["keys"] = keys;
        list.push_back(std::move(entry));
    }
    // Bundles of an earlier run carry other hashes in their names; the catalog no longer lists them.
    for (const auto& item : fs::directory_iterator(bundles))
        if (item.is_regular_file() && item.path().extension() == ".bundle" &&
            !written.count(item.path().filename().string()))
            fs::remove(item.path());
    nlohmann::ordered_json catalog;
    catalog["bundles"] = std::move(list);
    const std::string text = catalog.dump(2) + "\n";
    WriteBytes(dir / "catalog.json", std::vector<std::uint8_t>(text.begin(), text.end()));
}

} // namespace

void GenerateContent(const fs::path& builtinDir, const fs::path& serverDir) {
    WriteBuiltin(builtinDir);
    WriteServer(serverDir);
}

} // namespace content_gen
