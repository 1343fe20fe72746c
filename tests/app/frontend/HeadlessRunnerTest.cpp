/*
 * Runs the headless app for a few frames and decodes the PNG it leaves behind, then checks that a
 * run without frames fails and leaves no file. The command-line tests stay apart from the app:
 * they parse argument lists and look at the resulting fields, where a non-empty error text marks a
 * rejected line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/render/ImageCodec.h"

namespace playroom {
namespace {

using namespace engine;

TEST(HeadlessRunner, WritesTheLastFrameAsPng) {
    // The runner starts the real app, which keeps its data under XDG_DATA_HOME; keep it off the
    // developer's own data folder.
    const auto data = std::filesystem::temp_directory_path() / "playroom-headless-runner-data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const auto path = std::filesystem::temp_directory_path() / "playroom-headless-screenshot-test.png";
    // A file left by an earlier run could otherwise pass for this run's screenshot.
    std::filesystem::remove(path);
    HeadlessOptions options;
    options.frames = 3;
    options.width = 320;
    options.height = 200;
    options.screenshotPath = path.string();
    ASSERT_EQ(RunHeadless(options), 0);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PixelBuffer image;
    ASSERT_TRUE(DecodeImage(bytes, image));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    // Needed for the second run: only with the first image gone does a missing file show that
    // nothing was written.
    std::filesystem::remove(path);

    options.frames = 0;   // nothing drawn: the screenshot fails and says so
    EXPECT_EQ(RunHeadless(options), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(data);
}

TEST(CommandLine, SizeAndScreenshotOptions) {
    const CommandLine ok = ParseCommandLine({"--headless", "--frames", "5", "--size", "640x480", "--screenshot", "a.png"});
    EXPECT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.width, 640);
    EXPECT_EQ(ok.height, 480);
    EXPECT_EQ(ok.screenshot, "a.png");
    const CommandLine defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    // Each entry breaks the form differently: a missing part, a zero, a third number, a negative
    // width, or letters instead of digits.
    for (const char* bad : {"640", "640x", "x480", "0x10", "640x480x2", "-5x10", "axb"})
        EXPECT_FALSE(ParseCommandLine({"--size", bad}).error.empty()) << bad;
    // An option at the end of the line without its value is an error, not a fallback to the
    // default.
    EXPECT_FALSE(ParseCommandLine({"--size"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({"--screenshot"}).error.empty());
    EXPECT_FALSE(defaults.verbose);
    EXPECT_TRUE(ParseCommandLine({"--headless", "--verbose"}).verbose);
}

} // namespace
} // namespace playroom
