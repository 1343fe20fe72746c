/*
 * Switches the menu scenery between day and night colours. Start picks the state from the local
 * hour, or keeps the current one when returning from a game, and ChangeState flips it; both end in
 * SetState. SetState opens a new SequenceColor, a static that the groups share, before it asks
 * them to change, since their ChangeState methods join tweens to it.
 */
#include "src/shell/scenery/NightMode.h"

#include "engine/core/MethodTable.h"
#include "engine/core/WallClock.h"
#include "engine/render/Shader.h"
#include "engine/tween/Tweens.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"

void NightMode::ChangeableSprites::ChangeState(State state) {
    const engine::Color target = state == State::Night ? night : day;
    for (const auto& ref : sprites) {
        engine::SpriteRenderer* r = ref.get();
        if (!r) continue;
        SequenceColor.Join(engine::tween::To<engine::Color>(
            r, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, target, TimeTransition));
    }
}

void NightMode::ChangeableSpriteShapes::ChangeState(State state) {
    const engine::Color target = state == State::Night ? night : day;
    colors = std::make_shared<std::vector<engine::Color>>(spriteShapeRenderers.size());
    for (size_t i = 0; i < spriteShapeRenderers.size(); ++i) {
        engine::SpriteShapeRenderer* r = spriteShapeRenderers[i].get();
        if (!r) continue;
        (*colors)[i] = r->color;
        // The tweens hold this array through their own pointer, so it stays valid for them when a
        // later switch replaces `colors`.
        auto working = colors;
        SequenceColor.Join(engine::tween::To<engine::Color>(
            r, [working, i] { return (*working)[i]; },
            [working, i, r](engine::Color c) {
                (*working)[i] = c;
                r->color = c;
            },
            target, TimeTransition));
    }
}

// Tiles are told once, straight away: nothing is joined to the sequence here, unlike in the other
// groups.
void NightMode::Attractions::ChangeState(State state) const {
    const bool night = state == State::Night;
    for (const auto& ref : gamePlatforms)
        if (GamePlatform* tile = ref.get()) tile->PaintTitle(night ? nightBg : dayBg, night ? nightText : dayText);
}

// Looked up on the first call and kept, as later switches need the same id again.
int NightMode::Background::topColorId() {
    static const int id = engine::Shader::PropertyToID("_Color2");
    return id;
}

int NightMode::Background::bottomColorId() {
    static const int id = engine::Shader::PropertyToID("_Color");
    return id;
}

void NightMode::Background::ChangeState(State state) const {
    engine::Material* m = background.get();
    if (!m) return;
    const bool night = state == State::Night;
    // The gradient's two ends are separate properties, so each gets its own tween on the one
    // material.
    for (auto [id, colour] : {std::pair{topColorId(), night ? nightTop : dayTop},
                              std::pair{bottomColorId(), night ? nightBottom : dayBottom}}) {
        SequenceColor.Join(engine::tween::To<engine::Color>(
            m, [m, id] { return m->GetColor(id); }, [m, id](engine::Color c) { m->SetColor(id, c); }, colour,
            TimeTransition));
    }
}

void NightMode::Awake() { _image = GetComponent<engine::Image>(); }

void NightMode::Start() {
    // Hours 20 and 7 give night, 8 and 19 give day.
    if (!MenuSwipe::IsFromGames)
        _state = IsNightHour(engine::WallClock::LocalNow().hour) ? State::Night : State::Day;
    SetState(_state);
}

void NightMode::ChangeState() {
    _state = _state == State::Night ? State::Day : State::Night;
    SetState(_state);
}

// Recolours to `state` without storing it. Callers set `_state` first; otherwise the next
// ChangeState would flip from the old mode.
void NightMode::SetState(State state) {
    // A new switch kills the running one, so two recolourings never overlap; the new tweens
    // start from the colours reached.
    SequenceColor.Kill();
    SequenceColor = engine::tween::NewSequence();
    if (engine::Image* image = _image.get())
        image->SetSprite(state == State::Night ? nightModeSprite.get() : dayModeSprite.get());
    for (ChangeableSprites& group : spriteObjects) group.ChangeState(state);
    for (ChangeableSpriteShapes& group : spriteShapes) group.ChangeState(state);
    attractions.ChangeState(state);
    background.ChangeState(state);
}

const engine::MethodTable* NightMode::methodTable() const {
    // Built once, on the first call, from the base class's table plus this one name.
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("ChangeState", static_cast<void (NightMode::*)()>(&NightMode::ChangeState));
    return &table;
}
