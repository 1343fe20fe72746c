/*
 * Turns lists of drawing and sound jobs into the files of the app's built-in content and of the
 * demo content server. GenerateContent first queues a closure per built-in file, then one per
 * downloadable game that builds its bundle in memory, and hands them all to a small thread pool.
 * Only after the pool has finished does it write, on the calling thread, the bundles with their
 * catalog and the level files. A failure in any job is rethrown before that point, so the server
 * folder is then left untouched.
 */
#include "tools/playroom-content-gen/ContentGenerator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/BundleArchive.h"
#include "engine/content/Sha256.h"
#include "engine/render/ImageCodec.h"
#include "tools/playroom-content-gen/Artwork.h"
#include "tools/playroom-content-gen/CarsArt.h"
#include "tools/playroom-content-gen/ColoringArt.h"
#include "tools/playroom-content-gen/GameLabels.h"
#include "tools/playroom-content-gen/MinigamesArt.h"
#include "src/shapes/levels/LevelGenerator.h"
#include "tools/playroom-content-gen/ShapesArt.h"
#include "tools/playroom-content-gen/Sounds.h"
#include "tools/playroom-content-gen/WavEncoder.h"
#include "tools/playroom-content-gen/WinterArt.h"

namespace content_gen {

namespace fs = std::filesystem;

namespace {

// Closes the stream before testing it: buffered bytes may reach the disk only in close(), and a
// full disk would otherwise go unnoticed.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw std::runtime_error("could not write " + path.string());
}

// Turns an empty encoder result into an exception, so that no empty picture ends up in a file or a
// bundle.
std::vector<std::uint8_t> Png(const engine::PixelBuffer& image) {
    auto bytes = engine::EncodePng(image);
    if (bytes.empty()) throw std::runtime_error("could not encode a PNG image");
    return bytes;
}

// Runs the jobs on a few threads; every job writes its own files, so the order does not matter.
// The first failure is rethrown once all threads have stopped.
void RunAll(const std::vector<std::function<void()>>& jobs) {
    // Shared by the workers; the atomic increment hands each index to exactly one of them. A
    // worker stops at the first index past the end, so the counter finishes above jobs.size().
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept
                // here instead. The remaining jobs still run, and failures after the first are
                // dropped.
                std::lock_guard lock(failureMutex);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown; the clamp then gives 1 and
    // the calling thread does all the work.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too: a count of 4 means three new threads
    // plus this one.
    for (unsigned i = 1; i < count; ++i) threads.emplace_back(worker);
    worker();
    // The workers refer to this function's locals, so they must have ended before it returns. The
    // joins also make it valid to read `failure` without the lock.
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Only stores the work: drawing, encoding and writing all happen later, on whichever thread takes
// the job. Whatever `draw` refers to must therefore live until RunAll returns.
void AddImage(std::vector<std::function<void()>>& jobs, fs::path path, std::function<engine::PixelBuffer()> draw) {
    jobs.push_back([path = std::move(path), draw = std::move(draw)] { WriteBytes(path, Png(draw())); });
}

// The sound counterpart of AddImage, with the same deferred run and the same lifetime rule for
// what `synth` captures.
void AddSound(std::vector<std::function<void()>>& jobs, fs::path path, std::function<std::vector<float>()> synth) {
    jobs.push_back([path = std::move(path), synth = std::move(synth)] { WriteBytes(path, EncodeWav(synth())); });
}

// Declared ahead because AddBuiltinJobs calls it before its definition.
void AddColoringJobs(std::vector<std::function<void()>>& jobs, const fs::path& dir);

void AddBuiltinJobs(std::vector<std::function<void()>>& jobs, const fs::path& dir) {
    // Made here, before the jobs run, so that no two threads race to create one folder.
    for (const char* folder : {"menu", "tiles", "previews", "ui", "sounds"}) fs::create_directories(dir / folder);
    AddImage(jobs, dir / "menu/sky_day.png", DaySky);
    AddImage(jobs, dir / "menu/sky_night.png", NightSky);
    AddImage(jobs, dir / "menu/ground.png", Ground);
    for (std::size_t i = 0; i < kGameLabels.size(); ++i) {
        const GameLabel& game = kGameLabels[i];
        const std::string name(game.name);
        // Capturing by reference is valid here because `game` is an element of the constant
        // kGameLabels, which outlives the jobs.
        AddImage(jobs, dir / ("tiles/" + name + ".png"), [&game] { return GameTile(game); });
        // The index doubles as the jingle's variant. GenerateContent passes the same index to
        // BuildBundle, so a game's tile and its bundle ask for the same jingle.
        AddSound(jobs, dir / ("sounds/tile_" + name + ".wav"),
                 [&game, i] { return Jingle(game.jingleRoot, static_cast<int>(i)); });
        // Games that are downloaded get their preview inside their bundle instead, under the key
        // <label>_preview.
        if (game.shipsWithApp)
            AddImage(jobs, dir / ("previews/" + name + "_preview.png"), [&game] { return GamePreview(game); });
    }
    AddImage(jobs, dir / "ui/panel.png", Panel);
    AddImage(jobs, dir / "ui/button.png", Button);
    AddImage(jobs, dir / "ui/button_round.png", RoundButton);
    AddImage(jobs, dir / "ui/backdrop.png", Backdrop);
    AddImage(jobs, dir / "ui/dot.png", Dot);
    // The loop's string is gone when the job runs, so each closure keeps its own copy.
    for (std::string icon : {"home", "settings", "download", "play", "close", "back"})
        AddImage(jobs, dir / ("ui/icon_" + icon + ".png"), [icon] { return UiIcon(icon); });
    AddSound(jobs, dir / "sounds/click.wav", ClickSound);
    AddSound(jobs, dir / "sounds/pop.wav", PopSound);
    AddSound(jobs, dir / "sounds/whoosh.wav", WhooshSound);
    AddSound(jobs, dir / "sounds/siren.wav", SirenSound);
    AddSound(jobs, dir / "sounds/music.wav", MenuMusic);
    // The cars garage's paint canvas loops these while a tool strokes ("Glim Brush/<tool>").
    fs::create_directories(dir / "sounds/glim_brush");
    for (std::string tool : {"pencil", "brush", "spray"})
        AddSound(jobs, dir / ("sounds/glim_brush/" + tool + ".wav"), [tool] { return PaintStrokeSound(tool); });
    fs::create_directories(dir / "minigames");
    // The job holds just a view of the name, so the text behind it has to outlive this loop and
    // stay valid until the jobs are done.
    for (std::string_view name : MinigamesPictures())
        AddImage(jobs, dir / ("minigames/" + std::string(name) + ".png"), [name] { return MinigamesPicture(name); });
    AddColoringJobs(jobs, dir / "coloring");
}

// The coloring book ships with the app: its pages, icons, patterns, stickers and sounds.
void AddColoringJobs(std::vector<std::function<void()>>& jobs, const fs::path& dir) {
    for (const char* folder : {"pages", "icons", "patterns", "stickers", "sounds", "music"}) fs::create_directories(dir / folder);
    for (const ColoringPageArt& page : kColoringPages) {
        const std::string name(page.name);
        // Page and icon share the 4:3 shape (1024/768 = 440/330), so the icon is the same drawing
        // at about 0.43 of the size, without distortion.
        AddImage(jobs, dir / ("pages/" + name + ".png"), [name] { return ColoringPage(name, 1024, 768, false); });
        AddImage(jobs, dir / ("icons/" + name + ".png"), [name] { return ColoringPage(name, 440, 330, false); });
    }
    for (int i = 0; i < kColoringPatterns; ++i)
        AddImage(jobs, dir / ("patterns/pattern" + std::to_string(i) + ".png"), [i] { return ColoringPattern(i); });
    for (int i = 0; i < kColoringStickers; ++i)
        AddImage(jobs, dir / ("stickers/sticker" + std::to_string(i) + ".png"), [i] { return ColoringSticker(i); });
    for (std::string_view tool : kColoringSounds)
        AddSound(jobs, dir / ("sounds/" + std::string(tool) + ".wav"), [tool] { return ColoringSound(tool); });
    for (int i = 0; i < kColoringMusicTracks; ++i)
        AddSound(jobs, dir / ("music/track" + std::to_string(i) + ".wav"), [i] { return ColoringMusic(i); });
}

// A finished download held in memory until WriteServer runs. Empty `bytes` marks a slot whose game
// was never built, and GenerateContent drops it.
struct BuiltBundle {
    std::string label;
    std::vector<std::string> keys;
    std::vector<std::uint8_t> bytes;
};

// Runs inside a job and touches only its own archive and result, so several games can be built at
// once. `keys` lists the entries in the order they are added; for "cars" it begins cars_preview,
// cars/background, cars/jingle.
BuiltBundle BuildBundle(const GameLabel& game, int variant) {
    BuiltBundle bundle;
    bundle.label = std::string(game.name);
    bundle.keys = {bundle.label + "_preview", bundle.label + "/background", bundle.label + "/jingle"};
    engine::BundleArchive archive;
    archive.Add(bundle.keys[0], Png(GamePreview(game)));
    archive.Add(bundle.keys[1], Png(GameBackground(game)));
    archive.Add(bundle.keys[2], EncodeWav(Jingle(game.jingleRoot, variant)));
    if (game.name == "cars") {
        for (const std::string& name : CarsPictures()) {
            bundle.keys.push_back("cars/" + name);
            archive.Add(bundle.keys.back(), Png(CarsPicture(name)));
        }
        // These share the "cars/" prefix with the pictures above, so a name in both lists would
        // yield the same key twice.
        for (const std::string& name : WinterPictures()) {
            bundle.keys.push_back("cars/" + name);
            archive.Add(bundle.keys.back(), Png(WinterPicture(name)));
        }
    }
    if (game.name == "shapes") {
        // Records the key and stores the bytes in one step, so the catalog's key list and the
        // archive cannot drift apart.
        auto add = [&](std::string key, std::vector<std::uint8_t> bytes) {
            bundle.keys.push_back("shapes/" + key);
            archive.Add(bundle.keys.back(), std::move(bytes));
        };
        for (std::string_view form : ShapesForms()) {
            add("piece_" + std::string(form), Png(ShapesPiece(form, false)));
            add("hole_" + std::string(form), Png(ShapesPiece(form, true)));
        }
        for (std::string_view language : ShapesLanguages())
            for (std::string_view word : ShapesWords())
                add("voice/" + std::string(language) + "/" + std::string(word),
                    EncodeWav(ShapesWordSound(word, language)));
        for (const char* effect : {"show", "return", "gone"}) add(effect, EncodeWav(ShapesEffect(effect)));
    }
    // Comes last, since the bytes must contain all the entries added above.
    bundle.bytes = archive.Encode();
    return bundle;
}

// Writes the bundles, then removes stale ones, then writes the catalog. If a bundle cannot be
// written, the exception leaves the earlier catalog in place.
void WriteServer(const fs::path& dir, const std::vector<BuiltBundle>& built) {
    const fs::path bundles = dir / "bundles";
    fs::create_directories(bundles);
    // ordered_json keeps fields in insertion order, whereas plain json would sort them by name.
    // Entries follow the order of `built`.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    std::set<std::string> written;
    for (const BuiltBundle& bundle : built) {
        const std::string sha = engine::Sha256Hex(bundle.bytes);
        // Changed content gives a new file name, while unchanged content keeps the old one and is
        // simply overwritten. The catalog entry carries the full hash beside this short form.
        const std::string name = bundle.label + "_" + sha.substr(0, 8);
        const std::string file = name + ".bundle";
        WriteBytes(bundles / file, bundle.bytes);
        written.insert(file);
        nlohmann::ordered_json entry;
        entry["name"] = name;
        entry["label"] = bundle.label;
        entry["file"] = file;
        entry["size"] = bundle.bytes.size();
        entry["sha256"] = sha;
        entry["keys"] = bundle.keys;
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

// The level server's files: the same generator as the built-in copies, with more levels, so a
// download shows.
void WriteDemoLevels(const fs::path& dir) {
    using Game::Shapes::Data::LevelType;
    const std::pair<const char*, LevelType> files[] = {
        {"colors.xml", LevelType::Colors}, {"sizes.xml", LevelType::Sizes}, {"names.xml", LevelType::Names}};
    for (const auto& [name, type] : files) {
        Game::Shapes::Data::Levels levels = Game::Shapes::Levels::GenerateLevels(type, 12);
        const std::string text = Game::Shapes::Levels::WriteLevels(levels);
        // WriteBytes creates the levels folder itself on the first file.
        WriteBytes(dir / name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

} // namespace

// The order of the stages matters: jobs are queued, reordered and run, and only then are the
// bundle results read.
void GenerateContent(const fs::path& builtinDir, const fs::path& serverDir) {
    std::vector<std::function<void()>> jobs;
    AddBuiltinJobs(jobs, builtinDir);
    // Marks where the bundle jobs will begin. With 100 built-in jobs, the rotation below brings
    // job 100, the first bundle, to the front.
    const std::size_t builtinJobs = jobs.size();
    // Sized up front so that each job fills its own slot without a lock. The vector must not be
    // resized while jobs hold a reference to it.
    std::vector<BuiltBundle> bundles(kGameLabels.size());
    for (std::size_t i = 0; i < kGameLabels.size(); ++i)
        if (!kGameLabels[i].shipsWithApp)
            jobs.push_back([&bundles, i] { bundles[i] = BuildBundle(kGameLabels[i], static_cast<int>(i)); });
    // The largest pictures first, so that no thread is left with one at the end.
    std::rotate(jobs.begin(), jobs.begin() + static_cast<std::ptrdiff_t>(builtinJobs), jobs.end());
    RunAll(jobs);
    // Slots of games that ship with the app were never filled. Erasing them keeps the others in
    // label order.
    std::erase_if(bundles, [](const BuiltBundle& b) { return b.bytes.empty(); });
    WriteServer(serverDir, bundles);
    WriteDemoLevels(serverDir / "levels");
}

} // namespace content_gen
