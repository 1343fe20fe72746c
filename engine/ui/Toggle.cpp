/*
 * Keeps an on/off state, fades the check graphic to match and settles within a group which toggles
 * are on. Toggle::Set is the meeting point: turning one on calls NotifyToggleOn, which calls
 * Set(false) on the others in turn. That ends because isOn_ is written before the group is told,
 * so the others find one toggle on and can go off.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

Graphic* Toggle::graphic() const { return graphic_.get(); }
void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect(true);
}

ToggleGroup* Toggle::group() const { return group_.get(); }
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle joins later, in OnEnable. Registering comes before notifying, so that the
    // others, on being switched off, find this one among those on.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    const bool was = isOn_;
    // Stored before AnyTogglesOn is asked, so a toggle going off no longer counts itself.
    isOn_ = value;
    ToggleGroup* g = group();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // In a group that must keep one on, the last one on stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    // The last toggle on in its group stays on: nothing changed, nothing to tell.
    if (notify && isOn_ != was) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic();
    if (!g) return;
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Lifted for the loop, or the last toggle in an active group would switch itself back on.
    allowSwitchOff = true;
    // Loops over a copy because a callback may register or unregister toggles meanwhile;
    // NotifyToggleOn does the same.
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (t && t.get() != toggle) t->Set(false, sendCallback);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Entries whose reference has become empty are dropped here, and a toggle already listed is
    // not added twice.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == toggle; }))
        toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

} // namespace engine
