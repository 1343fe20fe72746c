// Labels and keys of built-in content, as the current runtime registered them.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "tests/support/EngineTest.h"

namespace {

class ContentLabels : public engine::test::EngineTest {};

TEST_F(ContentLabels, KeysTellTheirLabelAndLabelsWhetherTheyAreDownloaded) {
    using engine::Content;
    Content::RegisterLabel("menu", false);
    Content::RegisterLabel("cars", true);
    Content::RegisterScene("Menu", "menu", [](engine::Scene) {});
    Content::RegisterAsset("cars/car.asset", "cars", [] { return nullptr; });
    struct Case {
        const char* key;
        const char* label; // "" for an unknown key
        bool remote;
    };
    const Case cases[] = {
        {"Menu", "menu", false},
        {"cars/car.asset", "cars", true},
        {"missing", "", false},
        {"menu", "", false}, // a label is not a key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Content::LabelOfKey(c.key), c.label);
        EXPECT_EQ(Content::IsRemoteLabel(Content::LabelOfKey(c.key)), c.remote);
    }
    EXPECT_FALSE(Content::IsRemoteLabel("unknown"));
    // Registered again, a label takes the new kind.
    Content::RegisterLabel("cars", false);
    EXPECT_FALSE(Content::IsRemoteLabel("cars"));
}

} // namespace
