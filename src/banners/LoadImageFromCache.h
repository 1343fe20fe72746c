#pragma once
// The menu's banner view: shows a banner's cached picture and opens its link only after the
// parental gate has been passed. A tap on the picture also reports "tapon_ads" with the banner's tag.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"

class ParentGateNumbers;

class LoadImageFromCache : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Button> image;  // the picture
    engine::Ref<engine::Button> banner; // the banner's frame
    engine::Ref<ParentGateNumbers> parentalGate;
    std::string url; // kept for the scene's data; not used

    // Shows the banner at `bannerIndex` of the loader's list and arms both buttons.
    void ShowBanner(int bannerIndex);
    // The picture in the file, or null for an empty path, a missing file or bytes that are not a
    // picture. The caller owns the texture.
    static engine::Texture2D* LoadImage(const std::string& path);

private:
    void AskGateThenOpen(const std::string& link, const std::string& tag, bool report);
};
