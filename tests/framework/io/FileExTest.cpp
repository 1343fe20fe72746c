/*
 * Tests path joining, opening files by search order, chunked copying and the loading of asset
 * bundles. The file tests write into the engine's data and streaming folders through Put and then
 * read by relative name, so the order in which they create files decides which place answers.
 * Bundle loading is spread over frames: Load only starts it, and the test steps the frame and the
 * manager until IsLoad turns false.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/content/BundleArchive.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "src/framework/io/FileEx.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes::Engine::IO;
namespace fs = std::filesystem;

TEST(PathExTest, JoinTable) {
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    // Backslashes become forward slashes, a separator is added only where one is missing, an
    // absolute second part replaces the first, and an empty part adds nothing.
    const Case cases[] = {
        {"C:\\data\\levels", "colors.xml", "C:/data/levels/colors.xml"},
        {"data/", "x", "data/x"},
        {"data", "/abs/file", "/abs/file"},
        {"data", "", "data"},
        {"", "x\\y", "x/y"},
        {"data\\", "x", "data/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathEx::Combine(c.a, c.b), c.joined) << c.a;
    EXPECT_EQ(PathEx::Combine("a", "b", "c.txt"), "a/b/c.txt");
    EXPECT_EQ(PathEx::Path2Bs("a/b"), "a\\b");
}

class FileExTest : public engine::test::EngineTest {
protected:
    std::string Data(const std::string& name) { return PathEx::Combine(engine::Application::persistentDataPath(), name); }
    std::string Shipped(const std::string& name) { return PathEx::Combine(engine::Application::streamingAssetsPath(), name); }
    void Put(const std::string& path, const std::string& text) {
        // Creates the folders first, so that nested names such as levels/colors.xml can be
        // written.
        fs::create_directories(fs::path(path).parent_path());
        engine::File::WriteAllText(path, text);
    }
};

TEST_F(FileExTest, OpenReadTakesTheFirstPlaceThatHasTheFile) {
    // Packed text is registered without its extension but is found by the full file name. Each Put
    // below adds the file in a place that is searched earlier, so the answer changes from packed
    // to shipped to data.
    engine::Resources::RegisterText("levels/colors", "packed");
    EXPECT_EQ(FileEx::OpenRead("levels/colors.xml")->ReadToEnd(), "packed");
    Put(Shipped("levels/colors.xml"), "shipped");
    EXPECT_EQ(FileEx::OpenRead("levels/colors.xml")->ReadToEnd(), "shipped");
    Put(Data("levels/colors.xml"), "data");
    EXPECT_EQ(FileEx::OpenRead("levels/colors.xml")->ReadToEnd(), "data");
    EXPECT_EQ(FileEx::OpenRead(Data("levels/colors.xml"))->ReadToEnd(), "data"); // absolute
    EXPECT_EQ(FileEx::OpenRead("levels/none.xml"), nullptr);
}

TEST_F(FileExTest, CopyInChunks) {
    // 1,200,000 bytes make two full chunks of 524,288 and a rest of 151,424, so both the loop and
    // its short last step run.
    std::string big(1'200'000, 'x');
    // Scattered letters make a lost, repeated or swapped chunk visible, which a uniform filling
    // would hide.
    for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('a' + i % 26);
    Put(Data("big.bin"), big);
    FileEx::CopyReport report;
    ASSERT_TRUE(FileEx::Copy("big.bin", Data("copy.bin"), &report));
    EXPECT_EQ(report.chunkSize, 524288u);
    EXPECT_EQ(report.bytes, 1'200'000);
    EXPECT_EQ(engine::File::ReadAllText(Data("copy.bin")), big);

    Put(Data("empty.bin"), "");
    // The same report is reused, so its byte count must drop back to 0, and an empty source must
    // still produce a file.
    ASSERT_TRUE(FileEx::Copy("empty.bin", Data("empty-copy.bin"), &report));
    EXPECT_EQ(report.bytes, 0);
    EXPECT_TRUE(engine::File::Exists(Data("empty-copy.bin")));

    EXPECT_FALSE(FileEx::Copy("missing.bin", Data("x.bin")));
    // Missing folders are not created: the copy fails instead.
    EXPECT_FALSE(FileEx::Copy("big.bin", Data("no/such/folder/x.bin")));
    EXPECT_EQ(FileEx::OpenWrite(Data("no/such/folder/x.bin")), nullptr);
    // The source was closed: it can be replaced.
    EXPECT_NO_THROW(engine::File::WriteAllText(Data("big.bin"), "new"));
}

TEST_F(FileExTest, BundlesLoadOneAtATime) {
    engine::BundleArchive archive;
    archive.Add("a.txt", {1, 2, 3});
    const auto bytes = archive.Encode();
    engine::File::WriteAllBytes(Data("one.bundle"), bytes);
    engine::File::WriteAllBytes(Data("two.bundle"), bytes);
    Put(Data("bad.bundle"), "not a bundle");

    AssetBundleManager manager;
    int loaded = 0;
    manager.LoadedEvent().Add([&](AssetBundleManager*) { ++loaded; });
    EXPECT_TRUE(manager.Load(Data("one.bundle")));
    // Refused rather than queued, so a caller has to try again after the first load ends.
    EXPECT_FALSE(manager.Load(Data("two.bundle"))); // one at a time
    EXPECT_TRUE(manager.IsLoad());
    while (manager.IsLoad()) {
        StepFrame();
        manager.Update();
    }
    EXPECT_EQ(loaded, 1);
    ASSERT_NE(manager.Get(Data("one.bundle")), nullptr);
    EXPECT_TRUE(manager.Get(Data("one.bundle"))->Contains("a.txt"));
    EXPECT_FALSE(manager.Load(Data("one.bundle"))); // already loaded
    // Bad content is not noticed at the start. The load is accepted, ends with the same event as a
    // good one, and only the null from Get tells that it failed.
    EXPECT_TRUE(manager.Load(Data("bad.bundle")));
    while (manager.IsLoad()) {
        StepFrame();
        manager.Update();
    }
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(manager.Get(Data("bad.bundle")), nullptr);
    // Drops the bundle and also asks the engine once to unload unused resources.
    manager.Upload(Data("one.bundle"));
    EXPECT_EQ(manager.Get(Data("one.bundle")), nullptr);
    EXPECT_EQ(engine::Resources::unloadUnusedRequests(), 1);
}

} // namespace
