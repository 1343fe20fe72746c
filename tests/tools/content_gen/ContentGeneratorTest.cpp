// playroom-content-gen: every promised file is there and readable by the engine's own decoders, the
// catalog matches the bundles, and a second run writes the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/WavDecoder.h"
#include "engine/content/BundleArchive.h"
#include "engine/content/RemoteCatalog.h"
#include "engine/content/Sha256.h"
#include "engine/render/ImageCodec.h"
#include "tools/playroom-content-gen/CarsArt.h"
#include "tools/playroom-content-gen/WinterArt.h"
#include "tools/playroom-content-gen/ContentGenerator.h"
#include "tools/playroom-content-gen/ShapesArt.h"

namespace {

namespace fs = std::filesystem;

// The order matters: the catalog test expects the bundles in this order, with coloring left out. A
// new game has to be added here to be covered by the tile, jingle and bundle checks.
const std::vector<std::string> kLabels{"cars", "shapes", "coloring", "robot", "sizes", "lullaby", "animals", "transport"};

// A file that cannot be opened gives an empty vector and no exception, so a missing file shows up
// later as a failed format, size or byte comparison.
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because ASSERT works only in functions that return void. After a failure the caller
// still gets the image and goes on, so the text in what has to identify the file.
engine::PixelBuffer DecodePng(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    engine::PixelBuffer image;
    std::string error;
    EXPECT_EQ(engine::DetectImageFormat(bytes), engine::ImageFormat::Png) << what;
    EXPECT_TRUE(engine::DecodeImage(bytes, image, &error)) << what << ": " << error;
    return image;
}

// Views the same memory as std::byte without copying; the bytes must stay alive during the call.
engine::audio::PcmData DecodeWav(const std::vector<std::uint8_t>& bytes) {
    return engine::audio::DecodeWav(std::as_bytes(std::span(bytes)));
}

// All files below `root`, by relative path.
std::map<std::string, std::vector<std::uint8_t>> Tree(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Folders are skipped, so an empty one does not count as a difference. Relative paths with
    // forward slashes make the keys comparable between two output roots and the same on each
    // platform.
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file()) files[fs::relative(item.path(), root).generic_string()] = ReadFile(item.path());
    return files;
}

// Generation runs once for the suite and the tests share its output under "first". Tests that
// generate again write to other folders below the same root, so the order of the tests does not
// matter.
class ContentGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The random suffix keeps parallel runs of this program apart.
        root_ = new fs::path(fs::temp_directory_path() /
                             ("playroom-content-gen-test-" + std::to_string(std::random_device{}())));
        content_gen::GenerateContent(*root_ / "first/builtin", *root_ / "first/server");
    }
    static void TearDownTestSuite() {
        fs::remove_all(*root_);
        delete root_;
        root_ = nullptr;
    }
    static fs::path Builtin() { return *root_ / "first/builtin"; }
    static fs::path Server() { return *root_ / "first/server"; }

    // Null except between suite setup and teardown, so the path helpers can be used only inside
    // tests.
    static fs::path* root_;
};

fs::path* ContentGeneratorTest::root_ = nullptr;

TEST_F(ContentGeneratorTest, PicturesDecodeAtTheirSizes) {
    struct Expected {
        std::string file;
        int width, height;
    };
    // Width and height are the exact pixel sizes; the icons and tiles are added below because
    // their names follow a pattern.
    std::vector<Expected> table{{"menu/sky_day.png", 1280, 720},   {"menu/sky_night.png", 1280, 720},
                                {"menu/ground.png", 1280, 240},    {"ui/panel.png", 640, 440},
                                {"ui/button.png", 260, 96},        {"ui/button_round.png", 128, 128},
                                {"ui/backdrop.png", 8, 8},         {"ui/dot.png", 32, 32},
                                {"previews/coloring_preview.png", 440, 330}};
    for (const char* icon : {"home", "settings", "download", "play", "close", "back"})
        table.push_back({std::string("ui/icon_") + icon + ".png", 96, 96});
    for (const auto& label : kLabels) table.push_back({"tiles/" + label + ".png", 320, 320});
    for (const auto& e : table) {
        SCOPED_TRACE(e.file);
        const engine::PixelBuffer image = DecodePng(ReadFile(Builtin() / e.file), e.file);
        EXPECT_EQ(image.width, e.width);
        EXPECT_EQ(image.height, e.height);
    }
}

TEST_F(ContentGeneratorTest, PicturesAreTheRightWayUpAndTransparentWhereTheyShouldBe) {
    const auto sky = DecodePng(ReadFile(Builtin() / "menu/sky_day.png"), "sky");
    // Deeper blue at the top (highest row), paler towards the horizon.
    EXPECT_LT(sky.at(640, 719).r + 40, sky.at(640, 0).r);
    EXPECT_EQ(sky.at(640, 719).a, 255);

    const auto ground = DecodePng(ReadFile(Builtin() / "menu/ground.png"), "ground");
    // Row 239 is the top of this 240-row picture and must be clear, while row 0 at the bottom is
    // solid. A picture written upside down would swap the two and fail.
    EXPECT_EQ(ground.at(640, 239).a, 0);
    EXPECT_EQ(ground.at(640, 0).a, 255);
    // More green than red: grass, not bare earth.
    EXPECT_GT(ground.at(640, 0).g, ground.at(640, 0).r);

    const auto backdrop = DecodePng(ReadFile(Builtin() / "ui/backdrop.png"), "backdrop");
    for (const auto& p : backdrop.pixels) EXPECT_EQ(p, (engine::Color32{0, 0, 0, 255}));

    // White shapes on transparent, so that the UI can tint them; edges are anti-aliased.
    for (const char* file : {"ui/icon_home.png", "ui/icon_settings.png", "ui/icon_download.png", "ui/icon_play.png",
                             "ui/icon_close.png", "ui/icon_back.png", "ui/dot.png", "ui/button_round.png",
                             "ui/button.png"}) {
        SCOPED_TRACE(file);
        const auto image = DecodePng(ReadFile(Builtin() / file), file);
        int opaque = 0, partial = 0;
        for (const auto& p : image.pixels) {
            // Clear pixels must be white too. Texture filtering mixes neighbouring colours, so
            // dark values hidden under zero alpha could show as a fringe around the shape.
            EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255);
            opaque += p.a == 255;
            // Only values strictly between 0 and 255 count, so a hard-edged shape leaves this at
            // zero and fails below.
            partial += p.a > 0 && p.a < 255;
        }
        EXPECT_EQ(image.at(0, 0).a, 0);
        EXPECT_GT(opaque, 0);
        EXPECT_GT(partial, 0);
    }
}

TEST_F(ContentGeneratorTest, EveryGameHasItsOwnTileColour) {
    std::set<std::vector<int>> colours;
    for (const auto& label : kLabels) {
        const auto tile = DecodePng(ReadFile(Builtin() / ("tiles/" + label + ".png")), label);
        const engine::Color32 card = tile.at(40, 166); // on the card, left of the icon's disc
        EXPECT_EQ(card.a, 255) << label;
        // Dividing by 16 leaves sixteen steps per channel, so near-identical colours usually fall
        // together: 200 and 205 both become 12. Tiles therefore have to differ by more than a
        // slight shade.
        colours.insert({card.r / 16, card.g / 16, card.b / 16});
    }
    // A set drops duplicates, so a size below the label count means that two games share a colour.
    EXPECT_EQ(colours.size(), kLabels.size());
}

TEST_F(ContentGeneratorTest, SoundsAreMonoPcmOfTheirLengths) {
    struct Expected {
        std::string file;
        double minSeconds, maxSeconds, maxPeak;
    };
    // Lengths are in seconds. The peak limit is a fraction of 16-bit full scale: 0.8 allows
    // samples up to 26213, and 0.4 keeps the music to 13106.
    std::vector<Expected> table{{"sounds/click.wav", 0.03, 0.05, 0.8},
                                {"sounds/pop.wav", 0.1, 0.14, 0.8},
                                {"sounds/whoosh.wav", 0.2, 0.3, 0.8},
                                {"sounds/siren.wav", 1.5, 1.7, 0.8},
                                {"sounds/music.wav", 8, 12, 0.4},
                                {"sounds/glim_brush/pencil.wav", 0.95, 1.05, 0.5},
                                {"sounds/glim_brush/brush.wav", 0.95, 1.05, 0.5},
                                {"sounds/glim_brush/spray.wav", 0.95, 1.05, 0.5}};
    for (const auto& label : kLabels) table.push_back({"sounds/tile_" + label + ".wav", 0.5, 1.0, 0.8});
    std::set<std::vector<std::uint8_t>> jingles;
    for (const auto& e : table) {
        SCOPED_TRACE(e.file);
        const auto bytes = ReadFile(Builtin() / e.file);
        const engine::audio::PcmData pcm = DecodeWav(bytes);
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.frequency, 22050);
        // At 22050 frames a second the click's range of 0.03 to 0.05 seconds means 662 to 1102
        // frames.
        const double seconds = static_cast<double>(pcm.frames()) / pcm.frequency;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        int peak = 0;
        // Widening to int first leaves room for the absolute value of -32768, which does not fit
        // in 16 bits.
        for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LE(peak, e.maxPeak * 32767);
        // Whole files are compared, so two games with the same jingle would leave the set one
        // short.
        if (e.file.find("tile_") != std::string::npos) jingles.insert(bytes);
    }
    EXPECT_EQ(jingles.size(), kLabels.size());
}

TEST_F(ContentGeneratorTest, CatalogDescribesEachDownloadableBundle) {
    const auto text = ReadFile(Server() / "catalog.json");
    const engine::RemoteCatalog catalog = engine::RemoteCatalog::Parse(std::string(text.begin(), text.end()));

    std::vector<std::string> expectedLabels;
    // Coloring gets no bundle; the last check of this test confirms that the catalog does not list
    // it.
    for (const auto& label : kLabels)
        if (label != "coloring") expectedLabels.push_back(label);
    // A fatal check, because the loop below indexes the catalog by position in the expected list.
    ASSERT_EQ(catalog.bundles().size(), expectedLabels.size());

    std::set<std::string> files;
    for (std::size_t i = 0; i < expectedLabels.size(); ++i) {
        const engine::BundleInfo& info = catalog.bundles()[i];
        const std::string& label = expectedLabels[i];
        SCOPED_TRACE(label);
        EXPECT_EQ(info.label, label);
        // The name carries the first eight hex digits of the file's hash, so changed content gets
        // a new file name. A hash starting with 1a2b3c4d gives cars_1a2b3c4d.bundle.
        EXPECT_EQ(info.name, label + "_" + info.sha256.substr(0, 8));
        EXPECT_EQ(info.file, info.name + ".bundle");
        files.insert(info.file);

        const fs::path path = Server() / "bundles" / info.file;
        const auto bytes = ReadFile(path);
        EXPECT_EQ(static_cast<std::int64_t>(bytes.size()), info.size);
        // Size and hash are taken from the file on disk, so the catalog cannot describe other
        // bytes than those served.
        EXPECT_EQ(engine::Sha256HexOfFile(path), info.sha256);

        // Catalog keys keep a fixed order with the preview first; the checks below rely on
        // positions 0, 1 and 2.
        std::vector<std::string> keys{label + "_preview", label + "/background", label + "/jingle"};
        std::vector<std::string> names{label + "/background", label + "/jingle", label + "_preview"};
        // The cars bundle also carries the game's own pictures, after the three every game has.
        std::vector<std::string> pictures;
        if (label == "cars") {
            // The key comparison is ordered, so the cars pictures must come before the winter
            // ones.
            for (const std::string& picture : content_gen::CarsPictures()) pictures.push_back("cars/" + picture);
            for (const std::string& picture : content_gen::WinterPictures()) pictures.push_back("cars/" + picture);
        }
        // The shapes bundle carries a piece and a hole per form, then the spoken words and the effects.
        std::vector<std::string> sounds;
        if (label == "shapes") {
            for (std::string_view form : content_gen::ShapesForms()) {
                pictures.push_back("shapes/piece_" + std::string(form));
                pictures.push_back("shapes/hole_" + std::string(form));
            }
            // Every word is expected in every language, grouped by language: two languages with
            // three words would give six sounds.
            for (std::string_view language : content_gen::ShapesLanguages())
                for (std::string_view word : content_gen::ShapesWords())
                    sounds.push_back("shapes/voice/" + std::string(language) + "/" + std::string(word));
            for (const char* effect : {"show", "return", "gone"}) sounds.push_back(std::string("shapes/") + effect);
        }
        keys.insert(keys.end(), pictures.begin(), pictures.end());
        keys.insert(keys.end(), sounds.begin(), sounds.end());
        names.insert(names.end(), pictures.begin(), pictures.end());
        names.insert(names.end(), sounds.begin(), sounds.end());
        // The archive lists its names sorted by byte value, unlike the catalog. A slash sorts
        // before an underscore, so cars/jingle comes ahead of cars_preview.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(info.keys, keys);
        const engine::BundleArchive archive = engine::BundleArchive::Decode(bytes);
        EXPECT_EQ(archive.names(), names);
        for (const std::string& picture : pictures) {
            const auto image = DecodePng(*archive.Find(picture), picture);
            EXPECT_GT(image.width, 0) << picture;
        }
        for (const std::string& sound : sounds) EXPECT_EQ(DecodeWav(*archive.Find(sound)).frequency, 22050) << sound;
        const auto preview = DecodePng(*archive.Find(keys[0]), keys[0]);
        EXPECT_EQ(preview.width, 440);
        EXPECT_EQ(preview.height, 330);
        const auto background = DecodePng(*archive.Find(keys[1]), keys[1]);
        EXPECT_EQ(background.width, 1280);
        EXPECT_EQ(background.height, 720);
        EXPECT_EQ(DecodeWav(*archive.Find(keys[2])).frequency, 22050);
        // The bundled jingle must equal the built-in tile sound byte for byte, so a game sounds
        // the same from either source.
        EXPECT_EQ(*archive.Find(keys[2]), ReadFile(Builtin() / ("sounds/tile_" + label + ".wav")));
    }

    std::set<std::string> onDisk;
    for (const auto& item : fs::directory_iterator(Server() / "bundles")) onDisk.insert(item.path().filename().string());
    // Set equality works both ways: no listed bundle is absent and no unlisted file is left in the
    // folder.
    EXPECT_EQ(onDisk, files);
    EXPECT_FALSE(catalog.HasLabel("coloring"));
}

TEST_F(ContentGeneratorTest, SecondRunWritesTheSameBytesAndDropsOutdatedBundles) {
    const fs::path second = *root_ / "second";
    fs::create_directories(second / "server/bundles");
    // The name has the form of a real cars bundle but appears in no catalog. The temporary stream
    // closes at the end of this statement, so the file is complete before the generator runs.
    std::ofstream(second / "server/bundles/cars_00000000.bundle") << "outdated";

    content_gen::GenerateContent(second / "builtin", second / "server");

    const auto firstBuiltin = Tree(Builtin()), secondBuiltin = Tree(second / "builtin");
    const auto firstServer = Tree(Server()), secondServer = Tree(second / "server");
    // Without this, two empty trees would compare as equal.
    EXPECT_FALSE(firstBuiltin.empty());
    // The count comes first because at() throws on an absent name. This finds files that are lost
    // or changed; the size comparison after it finds extra ones.
    for (const auto& [name, bytes] : firstBuiltin) EXPECT_TRUE(secondBuiltin.count(name) && secondBuiltin.at(name) == bytes) << name;
    EXPECT_EQ(firstBuiltin.size(), secondBuiltin.size());
    // The server tree includes the catalog, so its text has to repeat exactly as well.
    for (const auto& [name, bytes] : firstServer) EXPECT_TRUE(secondServer.count(name) && secondServer.at(name) == bytes) << name;
    EXPECT_EQ(firstServer.size(), secondServer.size());
    EXPECT_FALSE(fs::exists(second / "server/bundles/cars_00000000.bundle"));
}

TEST_F(ContentGeneratorTest, UnwritableOutputIsReportedAsAnError) {
    // A folder where a picture should go: that one write fails while the others go on.
    const fs::path blocked = *root_ / "blocked";
    // A folder with the picture's name cannot be opened as a file for writing.
    fs::create_directories(blocked / "builtin/ui/panel.png");
    EXPECT_THROW(content_gen::GenerateContent(blocked / "builtin", blocked / "server"), std::runtime_error);
    // A failed run must leave no catalog, even though only a built-in picture was blocked.
    EXPECT_FALSE(fs::exists(blocked / "server/catalog.json"));

    const fs::path file = *root_ / "not-a-folder";
    std::ofstream(file) << "a file where the output folder should be";
    // Nothing can be created below a regular file. std::filesystem errors derive from
    // std::runtime_error, so they satisfy this check as well as an error thrown by the generator
    // itself.
    EXPECT_THROW(content_gen::GenerateContent(file / "builtin", *root_ / "server"), std::runtime_error);
}

} // namespace
