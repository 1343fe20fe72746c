#pragma once
// The banner list that both banner loaders read: an object whose "marketingBannersLocolized"
// holds groups, each with "bannersLocalized" items of "language", "imagePath" and "url".
// Keys are read by name; other keys are ignored, a missing or mistyped one keeps its default.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MarketingBannersLocolized {
    struct BannerLocalized {
        std::string language;
        std::string imagePath;
        std::string url;
    };
    std::vector<BannerLocalized> bannersLocalized;
};

struct MarketingBannersData {
    std::vector<MarketingBannersLocolized> marketingBannersLocolized;

    // Nothing for text that is not JSON or whose root is not an object (logged with `what`).
    static std::optional<MarketingBannersData> Parse(std::string_view text, std::string_view what);
};
