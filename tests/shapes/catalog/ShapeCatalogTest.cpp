/*
 * Small hand-filled catalogs check how a shape's colour, size and speed are looked up and how its
 * spoken description is put together. First the words for a game and language are found, then each
 * word is turned into a sound id, and each id into a clip. Catalog lookups return a neutral value
 * or null when an entry is missing, while ShapeVoice adds the fallback to English.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "src/shapes/catalog/ShapeCatalogs.h"
#include "src/shapes/catalog/ShapeVoice.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Game::Shapes::MainGame;
using W = DescriptionWord;

TEST(ShapeCatalogTest, LookupsAndTheirNeutralValues) {
    ShapeColors colors;
    colors._items = {{"blue", {0, 0, 1, 1}}, {"red", {1, 0, 0, 1}}};
    EXPECT_EQ(colors.GetColor("red"), (engine::Color{1, 0, 0, 1}));
    // A missing entry gives a value that changes nothing visible: white for a colour, 1 for a
    // scale. A missing speed gives 0.
    EXPECT_EQ(colors.GetColor("green"), (engine::Color{1, 1, 1, 1}));
    ShapeSizes sizes;
    sizes._items = {{"big", 1.5f}, {"small", 0.5f}};
    EXPECT_EQ(sizes.GetScale("small"), 0.5f);
    EXPECT_EQ(sizes.GetScale("huge"), 1.0f);
    ShapeSpeeds speeds;
    speeds._items = {{1, 0.5f}, {4, 2}};
    EXPECT_EQ(speeds.GetValue(4), 2.0f);
    // Id 2 lies between the stored ids 1 and 4 and still gives 0, so values are matched exactly
    // and not interpolated.
    EXPECT_EQ(speeds.GetValue(2), 0.0f);
}

TEST(ShapeCatalogTest, GeneratedSpeedsCountFromOne) {
    ShapeSpeeds speeds;
    // Generate works on the items that are already there, so the size is set first. Five items
    // give 0.01 for id 1 up to 0.05 for id 5, and id 6 stays unknown.
    speeds._items.resize(5);
    speeds.Generate();
    for (int k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(speeds.GetValue(k), k * 0.01f) << k;
    EXPECT_EQ(speeds.GetValue(6), 0.0f);
}

TEST(ShapeCatalogTest, DescriptionWordsByGameAndLanguage) {
    ShapeDescriptions descriptions;
    descriptions._items = {{"Colors", {{"en", {W::Color, W::Name}}, {"ru", {W::Name, W::Color}}}}, {"Sizes", {{"en", {W::Size}}}}};
    const ShapeDescriptionWords* ru = ShapeVoice::FindWords(descriptions, "Colors", "ru");
    ASSERT_TRUE(ru);
    EXPECT_EQ(ru->Item(0), W::Name);
    // Asking past the end of a two-word list gives None, so a caller can read on until it meets
    // that.
    EXPECT_EQ(ru->Item(2), W::None);
    // No Russian words for sizes: the English order.
    const ShapeDescriptionWords* sizes = ShapeVoice::FindWords(descriptions, "Sizes", "ru");
    ASSERT_TRUE(sizes);
    EXPECT_EQ(sizes->mLangId, "en");
    EXPECT_FALSE(ShapeVoice::FindWords(descriptions, "Names", "en"));
    // The catalog's own lookup is exact and gives null here. The step to English belongs to
    // FindWords.
    EXPECT_FALSE(descriptions.GetDescriptionWords("Sizes", "ru"));
}

class ShapeVoiceTest : public engine::test::EngineTest {
protected:
    // The tests compare clip pointers, so the single sample is enough and the name is just a
    // label.
    engine::AudioClip* Clip(const std::string& name) { return engine::AudioClip::Create(name, 1, 8000, {0.0f}); }
};

TEST_F(ShapeVoiceTest, ClipsInWordOrderWithCombinedIdsAndEnglishFallback) {
    engine::AudioClip* redCircleRu = Clip("red_circle ru");
    engine::AudioClip* redEn = Clip("red en");
    engine::AudioClip* circleRu = Clip("circle ru");
    engine::AudioClip* circleEn = Clip("circle en");
    engine::AudioClip* bigEn = Clip("big en");
    engine::AudioClip* blueRu = Clip("blue ru");
    ShapeSounds sounds; // sorted by id, as authored
    sounds._items = {{"big", {{"en", bigEn}}},
                     {"blue", {{"ru", blueRu}}},
                     {"circle", {{"en", circleEn}, {"ru", circleRu}}},
                     {"red", {{"en", redEn}}},
                     {"red_circle", {{"ru", redCircleRu}}}};
    // The "en" here is the language of the word order. The recordings follow the language passed
    // to CollectClips, which is why this list also yields Russian clips below.
    const ShapeDescriptionWords colorName{"en", {W::Color, W::Name}};
    const ShapeDescriptionWords sizeOnly{"en", {W::Size}};
    const ShapeDescriptionWords withNone{"en", {W::None, W::Name}};
    // A shape's ids are given as colour, size and form.
    struct Case {
        const char* name;
        const ShapeDescriptionWords* words;
        ShapeIds shape;
        const char* lang;
        std::vector<engine::AudioClip*> clips;
    };
    const std::vector<Case> cases = {
        {"combined id in the language", &colorName, {"red", "big", "circle"}, "ru", {redCircleRu, circleRu}},
        // The combined id is chosen when the catalog has it at all; without an English recording of
        // it the colour stays silent.
        {"combined id without that language", &colorName, {"red", "big", "circle"}, "en", {circleEn}},
        {"no combined id: the plain colour", &colorName, {"blue", "big", "circle"}, "ru", {blueRu, circleRu}},
        {"a size alone never combines", &sizeOnly, {"red", "big", "circle"}, "ru", {bigEn}},
        {"words without recordings are skipped", &colorName, {"green", "big", "star"}, "ru", {}},
        {"none speaks nothing", &withNone, {"red", "big", "circle"}, "de", {circleEn}},
    };
    // Traced for the first case: the colour word becomes "red_circle" because the catalog has that
    // id, the name word stays "circle", and both have Russian clips, so two clips come back in
    // word order.
    for (const Case& c : cases) EXPECT_EQ(ShapeVoice::CollectClips(*c.words, c.shape, sounds, c.lang), c.clips) << c.name;
    // The size keeps its plain id even when the words hold both colour and name; the colour word
    // is the one that takes the combined id.
    EXPECT_EQ(ShapeVoice::GetSoundId(colorName, {"red", "big", "circle"}, W::Size, sounds), "big");
    EXPECT_EQ(ShapeVoice::GetSoundId(colorName, {"red", "big", "circle"}, W::Color, sounds), "red_circle");
}

} // namespace
