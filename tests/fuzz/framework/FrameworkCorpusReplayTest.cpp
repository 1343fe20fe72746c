// Replays every committed seed and regression input of the framework's readers through its fuzz
// target, so the normal test run keeps what the fuzzers once found fixed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/framework/FrameworkFuzzTargets.h"

namespace {

namespace fs = std::filesystem;

// Each name is both a subfolder of the corpus and the key that picks the target in the test below.
// A new name needs its own branch there, since the last branch takes whatever is left as
// FuzzXmlStorage.
constexpr const char* kTargets[] = {"tokentext", "textblock", "xmlstorage", "xmlreader"};

struct Seed {
    std::string target;
    fs::path path;
};

std::vector<Seed> AllSeeds() {
    std::vector<Seed> seeds;
    const fs::path root = PLAYROOM_FUZZ_CORPUS_DIR;
    for (const char* target : kTargets) {
        // A missing folder is left for EveryTargetHasSeeds to report; directory_iterator would
        // throw on it while the tests are still being registered.
        if (!fs::is_directory(root / target)) continue;
        for (const auto& entry : fs::directory_iterator(root / target))
            if (entry.is_regular_file()) seeds.push_back({target, entry.path()});
    }
    // Directory iteration has no fixed order, so sorting by path keeps the order of the tests the
    // same between runs.
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.path < b.path; });
    return seeds;
}

class FrameworkCorpusReplay : public ::testing::TestWithParam<Seed> {};

TEST_P(FrameworkCorpusReplay, SeedKeepsEveryProperty) {
    const Seed& seed = GetParam();
    std::ifstream in(seed.path, std::ios::binary);
    ASSERT_TRUE(in) << seed.path;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto target = seed.target == "tokentext"   ? FuzzTokenText
                  : seed.target == "textblock" ? FuzzTextBlock
                  : seed.target == "xmlreader" ? FuzzXmlReader
                                               : FuzzXmlStorage;
    EXPECT_NO_THROW(target(bytes.data(), bytes.size())) << seed.path;
}

// Without this check an empty or missing folder would pass unnoticed, as no replay would be made
// for it.
TEST(FrameworkCorpusReplay, EveryTargetHasSeeds) {
    const auto seeds = AllSeeds();
    for (const char* target : kTargets)
        EXPECT_TRUE(std::any_of(seeds.begin(), seeds.end(), [&](const Seed& s) { return s.target == target; })) << target;
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so two
// seeds of one target must differ in more than punctuation: "a-1" and "a.1" both become "a_1".
std::string SeedName(const ::testing::TestParamInfo<Seed>& info) {
    std::string name = info.param.target + "_" + info.param.path.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, FrameworkCorpusReplay, ::testing::ValuesIn(AllSeeds()), SeedName);

} // namespace
