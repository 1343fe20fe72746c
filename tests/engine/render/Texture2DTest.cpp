/*
 * Checks the CPU side of a texture: pixel access, raw and encoded data, sampling and the version
 * number that Apply and Reinitialize raise. Rows run from the bottom up, so pixel (x, y) sits at
 * index y * width + x. Refused operations report through a false, empty or zero-sized result and
 * leave existing content as it was. Several tests create a LogRecorder just before the refused
 * calls, so that the errors these log can be counted.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/render/Texture2D.h"
#include "tests/support/LogRecorder.h"

namespace engine {
namespace {

TEST(Texture2D, PixelsRoundTripThroughFloatAnd8BitAccess) {
    Texture2D t(4, 3);
    t.SetPixel(1, 2, Color{1.0f, 0.5f, 0.0f, 0.25f});
    t.SetPixel32(3, 0, {10, 20, 30, 40});
    // Float channels round to the nearest byte: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 = 63.75
    // gives 64, where truncation would give 127 and 63.
    EXPECT_EQ(t.GetPixel32(1, 2), (Color32{255, 128, 0, 64}));
    EXPECT_EQ(t.GetPixel32(3, 0), (Color32{10, 20, 30, 40}));
    EXPECT_NEAR(t.GetPixel(3, 0).g, 20 / 255.0f, 1e-6f);

    const std::vector<Color32> all = t.GetPixels32();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[2 * 4 + 1], (Color32{255, 128, 0, 64}));   // lowest row first

    std::vector<Color> block(2 * 2, Color{0, 0, 1, 1});
    // The block covers x 2..3 and y 1..2, ending exactly at the top right corner of the 4x3
    // texture, so an off-by-one in the bounds check would refuse it.
    ASSERT_TRUE(t.SetPixels(2, 1, 2, 2, block));
    const auto read = t.GetPixels(2, 1, 2, 2);
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[3], (Color{0, 0, 1, 1}));
    EXPECT_EQ(t.GetPixel32(1, 2), (Color32{255, 128, 0, 64}));   // outside the block kept
}

TEST(Texture2D, WrongSizedWritesAreRefusedAndChangeNothing) {
    Texture2D t(2, 2);
    t.Fill({9, 9, 9, 9});
    test::LogRecorder log;
    // Three ways to be wrong: 3 pixels where 4 are needed, a block with the right number of
    // colours that reaches x = 2 and y = 2 outside the texture, and 15 bytes where 2 * 2 * 4 = 16
    // are needed.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
    EXPECT_FALSE(t.SetPixels(1, 1, 2, 2, std::vector<Color>(4)));
    EXPECT_FALSE(t.LoadRawTextureData(std::vector<std::uint8_t>(15)));
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{9, 9, 9, 9}));
    t.SetPixel32(5, 5, {1, 1, 1, 1});   // outside: ignored
    EXPECT_EQ(t.GetPixels32(), std::vector<Color32>(4, Color32{9, 9, 9, 9}));
}

TEST(Texture2D, RawDataFollowsTheFormat) {
    Texture2D rgba(2, 1);
    ASSERT_TRUE(rgba.LoadRawTextureData(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rgba.GetPixel32(1, 0), (Color32{5, 6, 7, 8}));
    EXPECT_EQ(rgba.GetRawTextureData(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    Texture2D rgb(2, 1, TextureFormat::RGB24);
    // RGB24 takes three bytes per pixel, so two pixels need 6 bytes and the second starts at byte
    // 3. Alpha reads as 255.
    ASSERT_TRUE(rgb.LoadRawTextureData(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rgb.GetPixel32(1, 0), (Color32{4, 5, 6, 255}));
    rgb.SetPixel32(0, 0, {1, 1, 1, 0});
    EXPECT_EQ(rgb.GetPixel32(0, 0).a, 255);   // no alpha channel to keep it
}

TEST(Texture2D, GetPixelOutsideClampsOrWrapsByWrapMode) {
    Texture2D t(2, 1);
    t.SetPixel32(0, 0, {1, 0, 0, 255});
    t.SetPixel32(1, 0, {2, 0, 0, 255});
    // Clamping moves x = 5 to column 1, and (-3, 7) to (0, 0). With Repeat, x = 3 wraps to 1 and x
    // = -2 to 0, so negative coordinates must not be used as a plain index.
    EXPECT_EQ(t.GetPixel32(5, 0).r, 2);
    EXPECT_EQ(t.GetPixel32(-3, 7).r, 1);
    t.wrapMode = TextureWrapMode::Repeat;
    EXPECT_EQ(t.GetPixel32(3, 0).r, 2);
    EXPECT_EQ(t.GetPixel32(-2, 0).r, 1);
}

TEST(Texture2D, LoadImageTakesTheImageSizeOrKeepsEverythingOnFailure) {
    Texture2D source(3, 2);
    source.SetPixel32(2, 1, {7, 8, 9, 10});
    const auto png = source.EncodeToPNG();

    Texture2D target(1, 1);
    target.SetPixel32(0, 0, {1, 1, 1, 1});
    test::LogRecorder log;
    // Decoding has to succeed before the size or the pixels are touched, otherwise a bad file
    // would destroy the old image.
    EXPECT_FALSE(target.LoadImage(std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(target.width(), 1);
    EXPECT_EQ(target.GetPixel32(0, 0), (Color32{1, 1, 1, 1}));

    ASSERT_TRUE(target.LoadImage(png));
    EXPECT_EQ(target.width(), 3);
    EXPECT_EQ(target.height(), 2);
    EXPECT_EQ(target.GetPixel32(2, 1), (Color32{7, 8, 9, 10}));
}

TEST(Texture2D, UnreadableTextureRefusesReadsAndWrites) {
    Texture2D t(2, 2);
    t.Fill({5, 5, 5, 5});
    // The second argument gives up script access to the pixels. Reads, encoding and writes are
    // then refused with one logged error per call, which makes the three counted below.
    t.Apply(false, true);
    EXPECT_FALSE(t.isReadable());
    test::LogRecorder log;
    EXPECT_TRUE(t.GetPixels32().empty());
    EXPECT_TRUE(t.EncodeToPNG().empty());
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(4)));
    EXPECT_EQ(log.Count(LogType::Error, "not readable"), 3);
    EXPECT_EQ(t.pixelBuffer().pixels[0], (Color32{5, 5, 5, 5}));   // still drawable
}

TEST(Texture2D, ApplyAndReinitializeBumpTheUploadVersion) {
    Texture2D t(2, 2);
    const auto v0 = t.contentVersion();
    t.SetPixel32(0, 0, {1, 2, 3, 4});
    // Writing pixels does not raise the version by itself; Apply does, so a batch of writes can be
    // published once.
    EXPECT_EQ(t.contentVersion(), v0);
    t.Apply();
    EXPECT_GT(t.contentVersion(), v0);
    const auto v1 = t.contentVersion();
    EXPECT_FALSE(t.Reinitialize(0, 4));
    EXPECT_FALSE(t.Reinitialize(100000, 100000));   // refused, not a 40 GB allocation
    EXPECT_EQ(t.width(), 2);
    // Reinitialize raises the version without an Apply and clears the pixels to transparent black.
    ASSERT_TRUE(t.Reinitialize(8, 4));
    EXPECT_GT(t.contentVersion(), v1);
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
}

TEST(Texture2D, OversizedTexturesAreCreatedEmpty) {
    test::LogRecorder log;
    Texture2D t(1 << 20, 4);
    // A constructor has no result to return, so an oversized request shows as width 0 plus one
    // logged error.
    EXPECT_EQ(t.width(), 0);
    EXPECT_EQ(log.Count(LogType::Error, "size limit"), 1);
}

// Bilinear samples between the centres of a 2x2 texture's pixels, and past its edges.
TEST(Texture2D, GetPixelBilinearBlendsTheFourNearestPixels) {
    Texture2D t(2, 2);
    t.SetPixel32(0, 0, {0, 0, 0, 255});
    t.SetPixel32(1, 0, {100, 0, 0, 255});
    t.SetPixel32(0, 1, {200, 0, 0, 255});
    t.SetPixel32(1, 1, {40, 0, 0, 255});
    struct Case {
        float u, v;
        TextureWrapMode wrap;
        float red; // in 0..255
    };
    // A pixel centre lies at (i + 0.5) / 2, so the sample position is u * 2 - 0.5. At 0.5, 0.5 all
    // four weigh a quarter: (0 + 100 + 200 + 40) / 4 = 85. At u = 0 the position is -0.5, halfway
    // between columns -1 and 0: Clamp reads column 0 twice, while Repeat takes column 1 for -1,
    // which gives 85 again at the corner.
    const Case cases[] = {
        {0.25f, 0.25f, TextureWrapMode::Clamp, 0},     // a pixel's centre
        {0.75f, 0.25f, TextureWrapMode::Clamp, 100},
        {0.75f, 0.75f, TextureWrapMode::Clamp, 40},
        {0.5f, 0.25f, TextureWrapMode::Clamp, 50},     // halfway along a row
        {0.25f, 0.5f, TextureWrapMode::Clamp, 100},    // halfway up a column
        {0.5f, 0.5f, TextureWrapMode::Clamp, 85},      // the middle: all four
        {0, 0, TextureWrapMode::Clamp, 0},             // past the corner: the corner pixel
        {1, 1, TextureWrapMode::Clamp, 40},
        {0, 0, TextureWrapMode::Repeat, 85},           // the opposite edges join in
        {1.25f, 0.25f, TextureWrapMode::Repeat, 0},    // one texture width on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        t.wrapMode = c.wrap;
        const Color sample = t.GetPixelBilinear(c.u, c.v);
        EXPECT_NEAR(sample.r * 255, c.red, 1e-3f);
        EXPECT_NEAR(sample.a, 1.0f, 1e-6f);
    }
}

TEST(Texture2D, JpegEncodingReadsBackCloseToTheColours) {
    Texture2D source(16, 8);
    // The colours meet at x = 8, on the edge of JPEG's 8x8 blocks, which keeps the loss low. The
    // samples below at x = 2 and x = 13 stay away from that edge, and a tolerance of 8 allows for
    // the lossy coding.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) source.SetPixel32(x, y, x < 8 ? Color32{200, 40, 40, 255} : Color32{30, 90, 220, 255});
    const auto fine = source.EncodeToJPG(95);
    const auto coarse = source.EncodeToJPG(5);
    ASSERT_FALSE(fine.empty());
    ASSERT_FALSE(coarse.empty());
    EXPECT_EQ(fine[0], 0xFF);
    EXPECT_EQ(fine[1], 0xD8); // a JPEG start-of-image mark
    EXPECT_LT(coarse.size(), fine.size());
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(fine));
    EXPECT_EQ(back.width(), 16);
    EXPECT_EQ(back.height(), 8);
    for (const auto& [x, y, expected] : {std::tuple{2, 2, Color32{200, 40, 40, 255}}, std::tuple{13, 5, Color32{30, 90, 220, 255}}}) {
        const Color32 got = back.GetPixel32(x, y);
        EXPECT_NEAR(got.r, expected.r, 8) << x;
        EXPECT_NEAR(got.g, expected.g, 8) << x;
        EXPECT_NEAR(got.b, expected.b, 8) << x;
        EXPECT_EQ(got.a, 255) << "JPEG keeps no alpha";
    }
    source.Apply(false, true);
    test::LogRecorder log;
    EXPECT_TRUE(source.EncodeToJPG().empty());
    EXPECT_EQ(log.Count(LogType::Error, "not readable"), 1);
}

} // namespace
} // namespace engine
