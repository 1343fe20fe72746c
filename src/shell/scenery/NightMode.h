#pragma once
// Day and night of the menu scenery: every recolour tween of a switch joins one sequence, so
// the whole scene changes colour together. Night runs from 20:00 to 08:00 local time; after a
// game the menu keeps the mode it had (also one chosen with the button).

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/PerRuntimeRef.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class GamePlatform;

class NightMode : public engine::Behaviour {
public:
    enum class State { Day = 0, Night = 1 };

    struct ChangeableSprites {
        std::vector<engine::Ref<engine::SpriteRenderer>> sprites;
        engine::Color night, day;
        void ChangeState(State state);
    };

    struct ChangeableSpriteShapes {
        std::vector<engine::Ref<engine::SpriteShapeRenderer>> spriteShapeRenderers;
        engine::Color night, day;
        // Working colours, one per renderer; a new array for every switch.
        std::shared_ptr<std::vector<engine::Color>> colors;
        void ChangeState(State state);
    };

    struct Attractions {
        std::vector<engine::Ref<GamePlatform>> gamePlatforms;
        engine::Color nightBg, dayBg, nightText, dayText;
        void ChangeState(State state) const;
    };

    // A two-colour gradient material: "_Color2" on top, "_Color" at the bottom.
    struct Background {
        engine::Ref<engine::Material> background;
        engine::Color dayTop, dayBottom, nightTop, nightBottom;
        static int topColorId();
        static int bottomColorId();
        void ChangeState(State state) const;
    };

    static inline engine::Sequence SequenceColor;
    static inline float TimeTransition = 0.5f;
    engine::Ref<engine::Sprite> nightModeSprite;
    engine::Ref<engine::Sprite> dayModeSprite;
    std::vector<ChangeableSprites> spriteObjects;
    std::vector<ChangeableSpriteShapes> spriteShapes;
    Attractions attractions;
    Background background;
    engine::Ref<engine::Image> _image;
    struct DayAtStart {
        static constexpr State initial = State::Day;
    };
    // The current mode: kept across menu loads for the rest of the run, day in a new run.
    static inline engine::PerRuntimeValue<State, DayAtStart> _state;

    void Awake() override;
    void Start() override;

    // The day/night button: switches to the other mode.
    void ChangeState();
    void SetState(State state);

    // Night from 20:00 up to 08:00.
    static bool IsNightHour(int localHour) { return localHour >= 20 || localHour < 8; }

    const engine::MethodTable* methodTable() const override;
};
