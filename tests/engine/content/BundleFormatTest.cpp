/*
 * Checks the parts of bundle handling that need no server: the archive encoding, the parsing of
 * the catalog and the folders of the cache. The archive and catalog tests work in memory and
 * expect damaged or path-like input to throw. The cache tests share a fixture that gives each one
 * its own temporary folder, and there refusals show as a count of 0 or an error text instead of an
 * exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/BundleArchive.h"
#include "engine/content/BundleCache.h"
#include "engine/content/RemoteCatalog.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(BundleArchive, RoundTripsEntries) {
    engine::BundleArchive a;
    a.Add("cars/preview", Bytes("png bytes"));
    // An entry without data has to stay distinct from a missing one: Find gives a pointer to an
    // empty vector here, but null for an unknown key.
    a.Add("cars/empty", {});
    auto decoded = engine::BundleArchive::Decode(a.Encode());
    ASSERT_NE(decoded.Find("cars/preview"), nullptr);
    EXPECT_EQ(*decoded.Find("cars/preview"), Bytes("png bytes"));
    EXPECT_TRUE(decoded.Find("cars/empty")->empty());
    EXPECT_EQ(decoded.Find("missing"), nullptr);
}

// Each case damages one valid encoding. The offsets used below follow its layout: 8 bytes of
// magic, a 4-byte count, a 2-byte name length, the 3 bytes of "key", then an 8-byte data length.
TEST(BundleArchive, RejectsDamagedFiles) {
    engine::BundleArchive a;
    a.Add("key", Bytes("value"));
    const auto good = a.Encode();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    auto truncated = good;
    // Cuts into the data of the last entry, so its stated length runs past the end.
    truncated.resize(good.size() - 2);
    auto hugeCount = good;
    // Claims 0xffffffff entries in a file that holds one.
    hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xff;
    auto hugeData = good;
    // The data length starts at 8 + 4 + 2 + 3 = 17, so this sets bytes 17 to 24. Changing the key
    // above moves this offset.
    for (int i = 0; i < 8; ++i) hugeData[8 + 4 + 2 + 3 + i] = 0xff;
    auto controlName = good;
    // Byte 14 is the first character of the name.
    controlName[8 + 4 + 2] = '\n';
    auto trailing = good;
    trailing.push_back(0);
    for (const Case& c : {Case{"empty", {}}, Case{"wrong magic", Bytes("NOTABUNDLE..")}, Case{"truncated", truncated},
                          Case{"huge count", hugeCount}, Case{"huge data length", hugeData},
                          Case{"control character in name", controlName}, Case{"trailing bytes", trailing}}) {
        EXPECT_THROW(engine::BundleArchive::Decode(c.bytes), engine::BundleFormatError) << c.what;
    }
}

TEST(RemoteCatalog, RefusesNamesThatCouldLeaveTheCache) {
    const std::string hash(64, 'a');
    // The values are pasted into the JSON without escaping, so they must not contain quotes or
    // backslashes.
    auto catalog = [&](std::string name, std::string label, std::string file) {
        return R"({"bundles":[{"name":")" + name + R"(","label":")" + label + R"(","file":")" + file +
               R"(","size":3,"sha256":")" + hash + R"("}]})";
    };
    EXPECT_NO_THROW(engine::RemoteCatalog::Parse(catalog("cars_1a2b", "cars", "cars_1a2b.bundle")));
    // Besides path separators and leading dots, a name is refused when it does not begin with its
    // label: "city_cars" contains "cars" but does not start with it.
    for (auto [name, label, file] : {std::tuple{"../cars", "cars", "x"}, std::tuple{"cars_1", "cars", "../../etc/passwd"},
                                     std::tuple{"cars/x", "cars", "x"}, std::tuple{"city_cars", "cars", "x"},
                                     std::tuple{".cars", ".cars", "x"}, std::tuple{"cars_1", "", "x"}}) {
        EXPECT_THROW(engine::RemoteCatalog::Parse(catalog(name, label, file)), std::runtime_error) << name << " " << file;
    }
    EXPECT_THROW(engine::RemoteCatalog::Parse("{\"bundles\": 3}"), std::runtime_error);
    EXPECT_THROW(engine::RemoteCatalog::Parse("not json"), std::runtime_error);
}

class CacheFolder : public ::testing::Test {
protected:
    CacheFolder() {
        root_ = fs::temp_directory_path() / ("playroom-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left this folder behind, and old entries would change
        // the counts.
        fs::remove_all(root_);
        fs::create_directories(root_ / "Shared");
    }
    ~CacheFolder() override { fs::remove_all(root_); }
    fs::path shared() const { return root_ / "Shared"; }
    fs::path root_;
};

TEST_F(CacheFolder, SweepDeletesOnlyTheLabelsOwnFolders) {
    // The inner "x" makes every folder non-empty, so the sweep has to delete recursively.
    for (const char* name : {"cars", "cars_1a2b", "city_cars", "shapes_9"}) fs::create_directories(shared() / name / "x");
    fs::create_directories(root_ / "outside" / "keep");
    fs::create_directory_symlink(root_ / "outside", shared() / "cars_link");

    // Only "cars" itself and "cars_1a2b" count. The link begins with "cars_" too, yet is not
    // counted.
    EXPECT_EQ(engine::BundleCache::DeleteByPrefix(shared(), "cars"), 2);
    EXPECT_FALSE(fs::exists(shared() / "cars"));
    EXPECT_FALSE(fs::exists(shared() / "cars_1a2b"));
    EXPECT_TRUE(fs::exists(shared() / "city_cars"));
    EXPECT_TRUE(fs::exists(shared() / "shapes_9"));
    EXPECT_TRUE(fs::exists(root_ / "outside" / "keep"));  // the link is not followed
}

TEST_F(CacheFolder, SweepRefusesLabelsThatAreNotOneName) {
    fs::create_directories(shared() / "cars");
    // "../Shared" would lead back to this very folder, and the last label needs its explicit
    // length of 3 to keep the null character inside it.
    for (std::string label : {std::string(), std::string("../Shared"), std::string("a/b"), std::string(".."),
                              std::string("c\0a", 3)})
        EXPECT_EQ(engine::BundleCache::DeleteByPrefix(shared(), label), 0) << label;
    EXPECT_TRUE(fs::exists(shared() / "cars"));
    // A cache root that does not exist gives 0 rather than an exception.
    EXPECT_EQ(engine::BundleCache::DeleteByPrefix(root_ / "missing", "cars"), 0);
}

TEST_F(CacheFolder, InstallChecksSizeAndHashBeforeAnythingCounts) {
    engine::BundleCache cache(shared());
    engine::BundleInfo info{"cars_1", "cars", "cars_1.bundle", 5,
                            "2cf24dba5fb0a30e26e83b2ac5b9e29e1b161e5c1fa7425e73043362938b9824", {}};  // "hello"
    // Puts a file where a finished download would lie. The folder is created each time, so a step
    // does not depend on what the previous Install left.
    auto write = [&](const std::string& text) {
        fs::create_directories(cache.downloadsFolder());
        std::ofstream(cache.DownloadPath(info), std::ios::binary) << text;
    };
    // The right length with one letter changed, so only the hash can tell. The refused file is
    // deleted as well.
    write("hellO");
    EXPECT_NE(cache.Install(info, cache.DownloadPath(info)).error(), "");
    EXPECT_FALSE(cache.IsCached(info));
    EXPECT_FALSE(fs::exists(cache.DownloadPath(info)));
    // One byte short of the 5 that the info states.
    write("hell");
    EXPECT_NE(cache.Install(info, cache.DownloadPath(info)).error(), "");
    EXPECT_FALSE(cache.IsCached(info));
    write("hello");
    // An empty error text means success.
    EXPECT_EQ(cache.Install(info, cache.DownloadPath(info)).error(), "");
    EXPECT_TRUE(cache.IsCached(info));
    EXPECT_TRUE(cache.Clear("cars_1"));
    EXPECT_FALSE(cache.IsCached(info));
}

} // namespace
