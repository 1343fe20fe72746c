#pragma once
// The sheep on the menu's lullaby tile, as the tile's idle animation drives them. The lullaby
// game's sheep pool derives from this and registers itself when it wakes; `live()` is empty
// once that component is destroyed.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LullabyTileSheep {
public:
    virtual ~LullabyTileSheep() = default;
    // Sends the sheep walking.
    virtual void ShowSheeps() = 0;
    // Stops them and puts them back at rest.
    virtual void ResetSheeps() = 0;

    // `self` must be the sheep's own component.
    static void Register(engine::Behaviour* self) { current_ = self; }
    static LullabyTileSheep* live() { return dynamic_cast<LullabyTileSheep*>(current_.get()); }

private:
    static inline engine::Ref<engine::Behaviour> current_;
};
