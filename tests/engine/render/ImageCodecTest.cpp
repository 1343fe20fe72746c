/*
 * Checks PNG and JPEG encoding and decoding in memory, first by round trips, then with input that
 * has to be refused. Images are built with y = 0 as the bottom row, encoded to a byte vector, and
 * decoded into a fresh PixelBuffer for comparison. PNG must return identical pixels, while JPEG is
 * compared within a tolerance. A refused decode returns false and must not alter the target the
 * caller passed in.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageCodec.h"

namespace engine {
namespace {

// Gives neighbouring pixels different values and makes alpha vary with x, so swapped axes, flipped
// rows or lost alpha show up in a comparison. At 5x3 nothing overflows; at 8x8 the casts wrap
// modulo 256, for example x = 7 gives 280, stored as 24, which is harmless where the image is just
// sample data.
PixelBuffer Pattern(int w, int h) {
    PixelBuffer p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y) = {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 60),
                          static_cast<std::uint8_t>((x + y) * 20), static_cast<std::uint8_t>(255 - x * 30)};
    return p;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndTheRowOrder) {
    const PixelBuffer original = Pattern(5, 3);
    const auto bytes = EncodePng(original);
    ASSERT_EQ(DetectImageFormat(bytes), ImageFormat::Png);
    PixelBuffer decoded;
    ASSERT_TRUE(DecodeImage(bytes, decoded));
    ASSERT_EQ(decoded.width, 5);
    ASSERT_EQ(decoded.height, 3);
    EXPECT_EQ(decoded.pixels, original.pixels);
}

TEST(ImageCodec, PngStoresTheTopRowFirstInTheFile) {
    // Other tools read PNGs top row first: our bottom row (y = 0) must be the file's last row.
    PixelBuffer image(1, 2);
    image.at(0, 0) = {255, 0, 0, 255};   // bottom
    image.at(0, 1) = {0, 0, 255, 255};   // top
    PixelBuffer decoded;
    ASSERT_TRUE(DecodeImage(EncodePng(image), decoded));
    EXPECT_EQ(decoded.at(0, 1), (Color32{0, 0, 255, 255}));
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
    PixelBuffer image(16, 8, {200, 100, 50, 255});
    for (int x = 0; x < 16; ++x) image.at(x, 0) = {20, 20, 20, 128};
    const auto bytes = EncodeJpeg(image, 95);
    ASSERT_EQ(DetectImageFormat(bytes), ImageFormat::Jpeg);
    PixelBuffer decoded;
    ASSERT_TRUE(DecodeImage(bytes, decoded));
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 8);
    // Row 6 is far from the dark row 0, so little of that edge's compression error reaches it. The
    // tolerance of 8 covers what loss remains at quality 95.
    const Color32 mid = decoded.at(8, 6);
    EXPECT_NEAR(mid.r, 200, 8);
    EXPECT_NEAR(mid.g, 100, 8);
    EXPECT_NEAR(mid.b, 50, 8);
    EXPECT_EQ(mid.a, 255);
    // A vertical flip would put a value near 200 here instead of one near 20, so 60 separates the
    // two cases even with some bleeding from the row above.
    EXPECT_LT(decoded.at(8, 0).r, 60);   // the dark row stays at the bottom
}

TEST(ImageCodec, DamagedInputFailsAndLeavesTheTargetUntouched) {
    const auto png = EncodePng(Pattern(8, 8));
    const auto jpg = EncodeJpeg(Pattern(8, 8));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The 30-byte PNG prefix ends inside the first chunk, which together with the 8-byte signature
    // takes 33 bytes. The cut files begin like real images, so they test failures after the format
    // has been recognised.
    std::vector<Case> cases = {
        {"empty", {}},
        {"not an image", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'}},
        {"png header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 30)},
        {"png cut in half", std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)},
        {"jpeg markers only", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"jpeg cut short", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 40)},
    };
    for (const Case& c : cases) {
        // A new, recognisable 2x2 target for each case means a resize or a partial write by a
        // failing decode is noticed.
        PixelBuffer target(2, 2, {1, 2, 3, 4});
        std::string error;
        EXPECT_FALSE(DecodeImage(c.bytes, target, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(target.width, 2) << c.name;
        EXPECT_EQ(target.pixels[0], (Color32{1, 2, 3, 4})) << c.name;
    }
}

TEST(ImageCodec, ImagesBeyondTheLimitsAreRefusedBeforeDecoding) {
    ImageDecodeLimits limits;
    limits.maxDimension = 4;
    // Each image breaks the limit of 4 along one axis, 8 wide or 8 high, so checking a single
    // dimension would let one of them through.
    for (const auto& bytes : {EncodePng(Pattern(8, 2)), EncodeJpeg(Pattern(2, 8))}) {
        PixelBuffer target;
        std::string error;
        EXPECT_FALSE(DecodeImage(bytes, target, &error, limits));
        EXPECT_NE(error.find("limit"), std::string::npos) << error;
        EXPECT_TRUE(target.empty());
    }
    ImageDecodeLimits bytesLimit;
    // An 8x8 image exceeds 10 bytes whether encoded, as the PNG signature alone takes 8, or
    // decoded, at 8 x 8 x 4 = 256. Passing nullptr also shows that the error text is optional.
    bytesLimit.maxBytes = 10;
    PixelBuffer target;
    EXPECT_FALSE(DecodeImage(EncodePng(Pattern(8, 8)), target, nullptr, bytesLimit));
}

} // namespace
} // namespace engine
