// Replays every committed seed and regression input through its fuzz target, so the normal test run
// keeps what the fuzzers once found fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// The codec is the name of the corpus folder, and it selects the fuzz target.
struct Seed {
    std::string codec;
    fs::path path;
};

// Runs while the tests are being registered, so a missing folder is skipped rather than left to
// throw.
std::vector<Seed> AllSeeds() {
    std::vector<Seed> seeds;
    const fs::path root = PLAYROOM_FUZZ_CORPUS_DIR;
    for (const char* codec : {"binmsg", "bor", "plist", "cbor"}) {
        if (!fs::is_directory(root / codec)) continue;
        for (const auto& entry : fs::directory_iterator(root / codec))
            if (entry.is_regular_file()) seeds.push_back({codec, entry.path()});
    }
    // Directory order is unspecified; sorting keeps the test order stable.
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.path < b.path; });
    return seeds;
}

class CorpusReplay : public ::testing::TestWithParam<Seed> {};

TEST_P(CorpusReplay, SeedKeepsEveryProperty) {
    const Seed& seed = GetParam();
    std::ifstream in(seed.path, std::ios::binary);
    ASSERT_TRUE(in) << seed.path;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Any other name falls through to FuzzCBOR, so a new codec needs a branch here as well as an
    // entry in both lists.
    auto target = seed.codec == "binmsg" ? FuzzBinMsg : seed.codec == "bor" ? FuzzBOR : seed.codec == "plist" ? FuzzPlist : FuzzCBOR;
    EXPECT_NO_THROW(target(bytes.data(), bytes.size())) << seed.path;
}

// Catches a skipped or empty folder, which would otherwise just yield fewer tests.
TEST(CorpusReplay, EveryCodecHasSeeds) {
    const auto seeds = AllSeeds();
    for (const char* codec : {"binmsg", "bor", "plist", "cbor"})
        EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(), [&](const Seed& s) { return s.codec == codec; })) << codec;
}

// Test names allow only letters, digits and underscores. Names must also be unique, so "a-1" and
// "a.1" in one folder would clash.
std::string SeedName(const ::testing::TestParamInfo<Seed>& info) {
    std::string name = info.param.codec + "_" + info.param.path.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, CorpusReplay, ::testing::ValuesIn(AllSeeds()), SeedName);

} // namespace
