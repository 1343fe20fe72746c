/*
 * Turns the text of a banner list into plain structs, forgiving gaps inside the list but not a
 * wrong root. Parse walks groups and then items, and StringOf reads each text field, so one odd
 * entry does not cost the rest.
 */
#include "src/banners/MarketingBannersData.h"

#include "engine/core/Debug.h"
#include "engine/text/Json.h"

namespace {
// An absent key and a value of another type both give an empty string: an item whose "url" is the
// number 5 is kept, with no link.
std::string StringOf(const engine::JsonValue& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}
} // namespace

std::optional<MarketingBannersData> MarketingBannersData::Parse(std::string_view text, std::string_view what) {
    auto json = engine::Json::Parse(text, what);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        engine::Debug::LogWarning(std::string(what) + ": the banner list is not an object");
        return std::nullopt;
    }
    MarketingBannersData data;
    auto groups = json->find("marketingBannersLocolized");
    // An object without a usable group list still counts as success, with no groups, which the
    // caller can tell apart from nullopt.
    if (groups == json->end() || !groups->is_array()) return data;
    for (const auto& group : *groups) {
        MarketingBannersLocolized parsed;
        if (group.is_object()) {
            auto items = group.find("bannersLocalized");
            if (items != group.end() && items->is_array())
                for (const auto& item : *items) {
                    if (!item.is_object()) continue;
                    parsed.bannersLocalized.push_back(
                        {StringOf(item, "language"), StringOf(item, "imagePath"), StringOf(item, "url")});
                }
        }
        // A group that is not an object is added empty, so group positions match the array in the
        // text; item positions may not, since items that are not objects are skipped.
        data.marketingBannersLocolized.push_back(std::move(parsed));
    }
    return data;
}
