#pragma once
// A list of sprites loaded as one content asset (a preview picture, a sheet of icons).

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteList : public Object {
public:
    std::vector<Ref<Sprite>> sprites;
};

} // namespace engine
