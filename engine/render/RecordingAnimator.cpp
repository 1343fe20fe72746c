/*
 * Logs playback, parameter and rebind calls as text, so that a test can look for them with Called,
 * and lets Animator do the real work. Scripted states lie over that: GetCurrentAnimatorStateInfo
 * prefers a layer's scripted state to the one Animator reports. Without a controller, Play by name
 * scripts the state itself, so it shows as current at once.
 */
#include "engine/render/RecordingAnimator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace {
// Stream formatting keeps the text short: 0.5 gives "0.5", where std::to_string would give
// "0.500000".
std::string Number(float v) {
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    std::ostringstream s;
    s << v;
    return s.str();
}
} // namespace

void RecordingAnimator::ScriptCurrentState(int layer, std::string_view stateName, float normalizedTime,
                                           std::string_view tag, std::string_view layerName) {
    if (layer < 0) return;
    // Layers skipped by the growth stay empty and still report Animator's state: scripting layer 2
    // first leaves 0 and 1 unset.
    if (scripted_.size() <= static_cast<std::size_t>(layer)) scripted_.resize(static_cast<std::size_t>(layer) + 1);
    AnimatorStateInfo info;
    info.shortNameHash = StringToHash(stateName);
    // The full path joins layer and state with a dot, as in "Base Layer.Idle".
    info.fullPathHash = StringToHash(std::string(layerName) + "." + std::string(stateName));
    info.tagHash = StringToHash(tag);
    info.normalizedTime = normalizedTime;
    info.length = 1;
    scripted_[static_cast<std::size_t>(layer)] = info;
}

AnimatorStateInfo RecordingAnimator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer >= 0 && static_cast<std::size_t>(layer) < scripted_.size() && scripted_[static_cast<std::size_t>(layer)])
        return *scripted_[static_cast<std::size_t>(layer)];
    return Animator::GetCurrentAnimatorStateInfo(layer);
}

void RecordingAnimator::Rebind() {
    calls.push_back("Rebind()");
    Animator::Rebind();
}

void RecordingAnimator::Play(std::string_view stateName, int layer, float t) {
    calls.push_back("Play(" + std::string(stateName) + "," + std::to_string(layer) + "," + Number(t) + ")");
    // The qualified call goes straight to the base version, so the hash overload here does not log
    // a second entry. The setters below rely on the same.
    if (runtimeAnimatorController()) Animator::Play(StringToHash(stateName), layer, t);
    else ScriptCurrentState(layer < 0 ? 0 : layer, stateName, std::isfinite(t) ? t : 0);
}

void RecordingAnimator::Play(int hash, int layer, float t) {
    calls.push_back("Play(#" + std::to_string(hash) + "," + std::to_string(layer) + "," + Number(t) + ")");
    // Without a controller the call is only logged, since scripting a state needs its name.
    if (runtimeAnimatorController()) Animator::Play(hash, layer, t);
}

void RecordingAnimator::SetBool(std::string_view n, bool v) {
    calls.push_back("SetBool(" + std::string(n) + "," + (v ? "true" : "false") + ")");
    Animator::SetBool(StringToHash(n), v);
}
void RecordingAnimator::SetBool(int id, bool v) {
    // The # sets calls by id apart from calls by name, as in "SetBool(#5,true)".
    calls.push_back("SetBool(#" + std::to_string(id) + "," + (v ? "true" : "false") + ")");
    Animator::SetBool(id, v);
}
void RecordingAnimator::SetInteger(std::string_view n, int v) {
    calls.push_back("SetInteger(" + std::string(n) + "," + std::to_string(v) + ")");
    Animator::SetInteger(StringToHash(n), v);
}
void RecordingAnimator::SetInteger(int id, int v) {
    calls.push_back("SetInteger(#" + std::to_string(id) + "," + std::to_string(v) + ")");
    Animator::SetInteger(id, v);
}
void RecordingAnimator::SetFloat(std::string_view n, float v) {
    calls.push_back("SetFloat(" + std::string(n) + "," + Number(v) + ")");
    Animator::SetFloat(StringToHash(n), v);
}
void RecordingAnimator::SetFloat(int id, float v) {
    calls.push_back("SetFloat(#" + std::to_string(id) + "," + Number(v) + ")");
    Animator::SetFloat(id, v);
}
void RecordingAnimator::SetTrigger(std::string_view n) {
    calls.push_back("SetTrigger(" + std::string(n) + ")");
    Animator::SetTrigger(StringToHash(n));
}
void RecordingAnimator::SetTrigger(int id) {
    calls.push_back("SetTrigger(#" + std::to_string(id) + ")");
    Animator::SetTrigger(id);
}
void RecordingAnimator::ResetTrigger(std::string_view n) {
    calls.push_back("ResetTrigger(" + std::string(n) + ")");
    Animator::ResetTrigger(StringToHash(n));
}
void RecordingAnimator::ResetTrigger(int id) {
    calls.push_back("ResetTrigger(#" + std::to_string(id) + ")");
    Animator::ResetTrigger(id);
}

bool RecordingAnimator::Called(std::string_view call) const {
    // Matches a whole entry exactly, number format included, and tells nothing about order or
    // count.
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace engine
