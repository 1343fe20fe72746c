#pragma once
// A group of UI graphics (image, raw image, text; each optional) with a normal and a pressed
// colour, recoloured together.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

struct ColoredItem {
    engine::Ref<engine::Image> image;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Text> text;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color pressedColor{150.0f / 255.0f, 150.0f / 255.0f, 150.0f / 255.0f, 1};

    void SetColor(engine::Color color) const {
        if (engine::Image* i = image.get()) i->SetColor(color);
        if (engine::RawImage* r = rawImage.get()) r->SetColor(color);
        if (engine::Text* t = text.get()) t->SetColor(color);
    }
};
