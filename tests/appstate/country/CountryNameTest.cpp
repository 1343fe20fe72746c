#include "src/appstate/CountryName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/device/Device.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

class CountryNameTest : public ::testing::Test {};

TEST_F(CountryNameTest, CodesMapToTheirEnglishNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"DE", "Germany"},
        {"GB", "United Kingdom"},
        {"AX", "\xC3\x85land Islands"},
        {"CI", "C\xC3\xB4te d'Ivoire"},
        {"BO", "Bolivia, Plurinational State of"},
        {"VA", "Holy See (Vatican City State)"},
        {"KP", "Korea, Democratic People's Republic of"},
        {"ZW", "Zimbabwe"},
        {"de", ""},  // the table is keyed by upper-case codes
        {"XX", ""},
        {"", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(CountryName::NameForCode(code), name) << code;
}

TEST_F(CountryNameTest, TableHoldsExactlyTheListedPairs) {
    const auto& table = CountryName::codeToName();
    EXPECT_EQ(table.size(), 249u);
    // Equal sizes in both directions mean that no two codes share a name, since a shared name
    // would leave fewer entries here.
    EXPECT_EQ(CountryName::nameToCode().size(), 249u);
    for (const auto& [code, name] : table) {
        EXPECT_EQ(code.size(), 2u);
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << code;
        EXPECT_EQ(CountryName::nameToCode().at(name), code);
    }
    // FNV-1a over "code=name\n" lines in code order pins every name byte for byte.
    std::vector<std::pair<std::string, std::string>> sorted(table.begin(), table.end());
    // The hash depends on the order of the lines, so the pairs are sorted first and the table's
    // own iteration order has no effect.
    std::sort(sorted.begin(), sorted.end());
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const auto& [code, name] : sorted)
        for (unsigned char c : code + "=" + name + "\n") hash = (hash ^ c) * 0x100000001b3ULL;
    // A change to a single byte of a code or name gives another hash, so a deliberate edit of the
    // table needs a new constant here.
    EXPECT_EQ(hash, 0x42c7a47cf84c1f29ULL);
}

engine::RuntimeOptions OnPlatform(engine::RuntimePlatform platform) {
    engine::RuntimeOptions options;
    options.application.platform = platform;
    return options;
}

TEST_F(CountryNameTest, GetCountryAsksThePluginOnAndroid) {
    engine::test::HeadlessRuntime runtime(OnPlatform(engine::RuntimePlatform::Android));
    auto fakes = engine::Device::InstallFakes();
    // Lower-case, unknown and empty codes from the plugin all end as an empty name, not as an
    // error.
    const std::pair<const char*, const char*> cases[] = {{"DE", "Germany"}, {"gb", ""}, {"QQ", ""}, {"", ""}};
    for (const auto& [code, name] : cases) {
        fakes.country->code = code;
        EXPECT_EQ(CountryName::GetCountry(), name) << code;
    }
    // One call for each of the four codes: the answer is not kept between calls, and the empty
    // code is asked for like the others.
    EXPECT_EQ(fakes.country->calls, 4);
}

TEST_F(CountryNameTest, PluginErrorsReachTheCaller) {
    engine::test::HeadlessRuntime runtime(OnPlatform(engine::RuntimePlatform::Android));
    auto fakes = engine::Device::InstallFakes();
    fakes.country->fail = true;
    EXPECT_ANY_THROW(CountryName::GetCountry());
}

TEST_F(CountryNameTest, OffAndroidThePluginIsNeverAsked) {
    for (const auto platform : {engine::RuntimePlatform::LinuxPlayer, engine::RuntimePlatform::IPhonePlayer,
                                engine::RuntimePlatform::WindowsEditor}) {
        engine::test::HeadlessRuntime runtime(OnPlatform(platform));
        auto fakes = engine::Device::InstallFakes();
        fakes.country->code = "DE";
        // With fail set, asking the plugin would throw as in the test above, so a wrong platform
        // check shows up here as well as in the call count.
        fakes.country->fail = true;
        EXPECT_EQ(CountryName::GetCountry(), "");
        EXPECT_EQ(fakes.country->calls, 0);
    }
}

TEST_F(CountryNameTest, DesktopHasNoCountry) {
    engine::test::HeadlessRuntime runtime; // the desktop stand-ins live in the app's data folder
    EXPECT_EQ(CountryName::GetCountry(), "");
}

} // namespace
