// Pictures decoded ahead on a worker come out as the same textures an ordinary load gives, and
// damaged or missing ones behave as if they had never been prefetched.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/kit/Art.h"
#include "engine/render/ImageCodec.h"
#include "tests/support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using playroom::content::Art;

// Gives each test a data folder with one real picture and one file that only has a picture's name.
// The process id in the folder name keeps test processes running side by side apart.
class ArtPrefetchTest : public engine::test::EngineTest {
protected:
    ArtPrefetchTest() : folder_(fs::temp_directory_path() / ("art-prefetch-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_ / "pics");
        engine::PixelBuffer picture(5, 3);
        // Red follows the column and green the row, so no two of the 15 pixels are equal: column
        // 4, row 2 gives 160 and 140. A picture flipped or shifted on one of the two loading paths
        // would fail the comparison.
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.at(x, y) = {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(70 * y), 9, 200};
        const std::vector<std::uint8_t> png = engine::EncodePng(picture);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Art is pointed at the folder.
        std::ofstream(folder_ / "pics/good.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                         static_cast<std::streamsize>(png.size()));
        std::ofstream(folder_ / "pics/damaged.png", std::ios::binary) << "not a picture";
        Art::Clear();
        Art::SetDataFolder(folder_);
    }
    ~ArtPrefetchTest() override {
        // Runs before the base fixture is destroyed, so Art lets go of its pictures first.
        Art::Clear();
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

TEST_F(ArtPrefetchTest, APrefetchedPictureIsTheTextureAnOrdinaryLoadGives) {
    engine::Texture2D* loaded = Art::Texture("pics/good");
    ASSERT_NE(loaded, nullptr);
    // A copy, because the texture may not outlive the Clear below.
    const engine::PixelBuffer expected = loaded->pixelBuffer();
    Art::Clear();
    Art::SetDataFolder(folder_);

    Art::Prefetch({"pics/good", "pics/damaged", "pics/missing"});
    // Asked for straight after the prefetch, without waiting, so the call must also cope with a
    // picture the worker has not finished.
    engine::Texture2D* prefetched = Art::Texture("pics/good");
    ASSERT_NE(prefetched, nullptr);
    EXPECT_EQ(prefetched->name, "pics/good");
    EXPECT_EQ(prefetched->width(), 5);
    EXPECT_EQ(prefetched->height(), 3);
    EXPECT_EQ(prefetched->pixelBuffer().pixels, expected.pixels);
    EXPECT_TRUE(prefetched->isReadable());
    EXPECT_EQ(Art::Texture("pics/good"), prefetched);  // kept, like any loaded picture
    EXPECT_EQ(Art::Texture("pics/damaged"), nullptr);
    EXPECT_EQ(Art::Texture("pics/missing"), nullptr);
}

TEST_F(ArtPrefetchTest, ClearingWhilePicturesAreOnTheWayForgetsThem) {
    Art::Prefetch({"pics/good"});
    Art::Clear();
    // Deleting the file makes the difference visible: a picture kept from the prefetch would still
    // give a texture.
    fs::remove(folder_ / "pics/good.png");
    EXPECT_EQ(Art::Texture("pics/good"), nullptr);  // read again from the folder, where it is gone
}

} // namespace
