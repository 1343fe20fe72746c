/*
 * Runs a controller's state machines, one current state per layer, over a shared set of parameters
 * keyed by name hash. Rebind fills layers_ and parameters_ from the controller, and EnsureBound
 * calls it once before work that needs them. Advance then takes the layers in turn: time moves,
 * due events fire, and at most one transition is taken. State changes go through EnterState, which
 * tells the behaviours. Enabled animators stand in the list that ActiveAnimators hands out.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/ModuleState.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct ListedList {
    std::vector<Animator*> items;
};
std::vector<Animator*>& Listed() { return ModuleState<ListedList>::Get().items; }
} // namespace

// 32-bit FNV-1a over the bytes, so the same name gives the same id in every run. The cast to int
// can make it negative.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // 0 is kept free because Play takes a hash of 0 as the current state.
    if (h == 0) h = 1;
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return Animator::StringToHash(tag) == tagHash; }

// The copy takes over bound_ with the layers and parameters, so it carries on from the same states
// without a Rebind. listed_ starts false because the list holds the original's pointer, not this
// one.
Animator::Animator(const Animator& o)
    : Behaviour(o), speed(o.speed), updateMode(o.updateMode), controller_(o.controller_), layers_(o.layers_),
      parameters_(o.parameters_), bound_(o.bound_), listed_(false) {}

Animator::~Animator() {
    if (listed_) std::erase(Listed(), this);
}

const std::vector<Animator*>& Animator::ActiveAnimators() { return Listed(); }

// Clearing bound_ forces a full Rebind, so states and parameter values are dropped even when the
// same controller is set again.
void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    controller_ = controller;
    bound_ = false;
    EnsureBound();
}

void Animator::EnsureBound() {
    if (!bound_) Rebind();
}

void Animator::Awake() { EnsureBound(); }

void Animator::OnEnable() {
    EnsureBound();
    if (!listed_) {
        Listed().push_back(this);
        listed_ = true;
    }
}

void Animator::OnDisable() {
    // State and parameters stay as they are.
    if (listed_) {
        std::erase(Listed(), this);
        listed_ = false;
    }
}

void Animator::Rebind() {
    // Set first, because EnterState below calls behaviours, and one that calls Play or a setter
    // would otherwise start Rebind again through EnsureBound. An animator without a controller
    // also counts as bound, with no layers.
    bound_ = true;
    layers_.clear();
    parameters_.clear();
    const AnimatorController* c = controller_.get();
    if (!c) return;
    // Parameters come before the layers so that behaviours entered below can already read the
    // defaults.
    for (const AnimatorControllerParameter& p : c->parameters) {
        Parameter value{p.type, 0};
        switch (p.type) {
        case AnimatorControllerParameterType::Float: value.number = p.defaultFloat; break;
        case AnimatorControllerParameterType::Int: value.number = static_cast<float>(p.defaultInt); break;
        case AnimatorControllerParameterType::Bool: value.number = p.defaultBool ? 1.0f : 0.0f; break;
        case AnimatorControllerParameterType::Trigger: value.number = 0; break;
        }
        parameters_[StringToHash(p.name)] = value;
    }
    for (std::size_t i = 0; i < c->layers.size(); ++i) {
        const AnimatorControllerLayer& layer = c->layers[i];
        LayerState s;
        s.weight = i == 0 ? 1.0f : layer.defaultWeight;
        layers_.push_back(s);
        if (layer.states.empty()) continue;
        // State 0 is the entry when no default is named or the named one is not found, since
        // FindState then gives -1.
        int entry = 0;
        if (!layer.defaultState.empty())
            entry = std::max(0, FindState(static_cast<int>(i), StringToHash(layer.defaultState)));
        EnterState(static_cast<int>(i), entry, 0);
    }
}

const AnimatorControllerLayer* Animator::LayerData(int layer) const {
    const AnimatorController* c = controller_.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return nullptr;
    return &c->layers[static_cast<std::size_t>(layer)];
}

// Compares hashes of both the short and the layer-qualified name; the first matching state wins,
// and -1 means none.
int Animator::FindState(int layer, int hash) const {
    const AnimatorControllerLayer* data = LayerData(layer);
    if (!data) return -1;
    for (std::size_t i = 0; i < data->states.size(); ++i) {
        const std::string& stateName = data->states[i].name;
        if (StringToHash(stateName) == hash || StringToHash(data->name + "." + stateName) == hash) return static_cast<int>(i);
    }
    return -1;
}

int Animator::layerCount() const {
    const AnimatorController* c = controller_.get();
    return c ? static_cast<int>(c->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorControllerLayer* data = LayerData(layer);
    return data ? data->name : std::string();
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int i = 0; i < layerCount(); ++i)
        if (LayerData(i)->name == layerName) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) layers_[static_cast<std::size_t>(layer)].weight = weight;
}

// The caller passes a valid state index. Exit callbacks run while the layer still holds the old
// state, enter callbacks after the new one is set. Entering the current state again runs both and
// restarts its time.
void Animator::EnterState(int layer, int state, float normalizedTime) {
    const AnimatorControllerLayer* data = LayerData(layer);
    if (!data || layer >= static_cast<int>(layers_.size())) return;
    LayerState& s = layers_[static_cast<std::size_t>(layer)];
    if (s.state >= 0) {
        const AnimatorStateInfo old = InfoFor(layer);
        for (const auto& b : data->states[static_cast<std::size_t>(s.state)].behaviours)
            if (b) b->OnStateExit(*this, old, layer);
    }
    s.state = state;
    s.normalizedTime = normalizedTime;
    s.fresh = true;
    const AnimatorStateInfo info = InfoFor(layer);
    for (const auto& b : data->states[static_cast<std::size_t>(state)].behaviours)
        if (b) b->OnStateEnter(*this, info, layer);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
}

// A negative layer searches from layer 0 upwards and plays the first match; otherwise that one
// layer is tried. A finite time restarts the state there even if it is current, while a non-finite
// one starts it at 0 only if it is not. Hash 0 restarts the layer's current state.
void Animator::Play(int hash, int layer, float normalizedTime) {
    EnsureBound();
    if (hash == 0) {
        const int l = layer < 0 ? 0 : layer;
        if (l >= static_cast<int>(layers_.size()) || layers_[static_cast<std::size_t>(l)].state < 0) return;
        EnterState(l, layers_[static_cast<std::size_t>(l)].state, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
        return;
    }
    for (int l = layer < 0 ? 0 : layer; l < layerCount(); ++l) {
        const int state = FindState(l, hash);
        if (state >= 0) {
            const LayerState& s = layers_[static_cast<std::size_t>(l)];
            if (std::isfinite(normalizedTime)) EnterState(l, state, normalizedTime);
            else if (s.state != state) EnterState(l, state, 0);
            return;
        }
        if (layer >= 0) break;
    }
    Debug::LogWarning("Animator on '" + (gameObject() ? gameObject()->name : std::string()) +
                      "': no state with hash " + std::to_string(hash) + " to play");
}

// A snapshot by value; a layer that is unknown or has no state gives a default one. speed is the
// state's own, without the animator's multiplier.
AnimatorStateInfo Animator::InfoFor(int layer) const {
    AnimatorStateInfo info;
    const AnimatorControllerLayer* data = LayerData(layer);
    if (!data || layer >= static_cast<int>(layers_.size())) return info;
    const LayerState& s = layers_[static_cast<std::size_t>(layer)];
    if (s.state < 0) return info;
    const AnimatorState& st = data->states[static_cast<std::size_t>(s.state)];
    info.shortNameHash = StringToHash(st.name);
    info.fullPathHash = StringToHash(data->name + "." + st.name);
    info.tagHash = StringToHash(st.tag);
    info.normalizedTime = s.normalizedTime;
    info.length = st.length;
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const { return InfoFor(layer); }

// Used by the getters and ConditionsHold: it neither binds nor warns nor checks the type, so in
// the getters a missing id reads as 0 or false.
const Animator::Parameter* Animator::FindParameter(int id) const {
    auto it = parameters_.find(id);
    return it == parameters_.end() ? nullptr : &it->second;
}

// Used by the setters: it binds first, so a value set before Awake is not wiped by a later first
// binding, and it insists on the right type. Without a controller the call fails silently.
Animator::Parameter* Animator::FindParameter(int id, AnimatorControllerParameterType type, const char* operation) {
    EnsureBound();
    auto it = parameters_.find(id);
    if (it == parameters_.end() || it->second.type != type) {
        if (controller_)
            Debug::LogWarning(std::string("Animator.") + operation + ": parameter " + std::to_string(id) +
                              (it == parameters_.end() ? " does not exist" : " has another type"));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(int id, bool v) {
    if (Parameter* p = FindParameter(id, AnimatorControllerParameterType::Bool, "SetBool")) p->number = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(id);
    return p && p->number != 0;
}
void Animator::SetInteger(int id, int v) {
    if (Parameter* p = FindParameter(id, AnimatorControllerParameterType::Int, "SetInteger")) p->number = static_cast<float>(v);
}
int Animator::GetInteger(int id) const {
    const Parameter* p = FindParameter(id);
    // Cuts towards zero, so a float parameter of 2.7 reads as 2.
    return p ? static_cast<int>(p->number) : 0;
}
void Animator::SetFloat(int id, float v) {
    if (Parameter* p = FindParameter(id, AnimatorControllerParameterType::Float, "SetFloat")) p->number = v;
}
float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id);
    return p ? p->number : 0.0f;
}
void Animator::SetTrigger(int id) {
    // Stays set until a transition using it is taken, ResetTrigger clears it or Rebind resets the
    // parameters.
    if (Parameter* p = FindParameter(id, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->number = 1;
}
void Animator::ResetTrigger(int id) {
    if (Parameter* p = FindParameter(id, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->number = 0;
}

// All conditions must hold; an empty list holds, and an unknown parameter fails the whole
// transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = FindParameter(StringToHash(c.parameter));
        if (!p) return false;
        const float v = p->number;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0; break;
        case AnimatorConditionMode::IfNot: ok = v == 0; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
        case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        auto it = parameters_.find(StringToHash(c.parameter));
        if (it != parameters_.end() && it->second.type == AnimatorControllerParameterType::Trigger) it->second.number = 0;
    }
}

// Fires events in the span after from up to and including to, so one on a frame boundary fires
// once. With a loop of length 2 and an event at 0.5, going from 1.8 to 2.6 covers cycles 0 and 1;
// 0.5 is past and 2.5 fires. Running backwards fires nothing.
void Animator::FireEvents(int layer, float from, float to) {
    const AnimatorControllerLayer* data = LayerData(layer);
    const LayerState& s = layers_[static_cast<std::size_t>(layer)];
    if (!data || s.state < 0 || !gameObject()) return;
    // Copy: a handler may play another state or rebind.
    const AnimatorState st = data->states[static_cast<std::size_t>(s.state)];
    const float length = st.length > 0 ? st.length : 1.0f;
    // The pointers refer to events in the local copy st, so they stay valid whatever a handler
    // does.
    std::vector<std::pair<float, const AnimationEvent*>> due;
    const long long firstCycle = st.loop ? static_cast<long long>(std::floor(std::max(0.0f, from) / length)) : 0;
    const long long lastCycle = st.loop ? static_cast<long long>(std::floor(to / length)) : 0;
    // At most 1000 cycles are scanned, which bounds the work when a step is huge against the
    // length.
    for (long long k = firstCycle; k <= lastCycle && k - firstCycle < 1000; ++k)
        for (const AnimationEvent& e : st.events) {
            const float at = static_cast<float>(k) * length + e.time;
            if (at > from && at <= to && (st.loop || e.time <= length)) due.emplace_back(at, &e);
        }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, e] : due) {
        MethodArg arg;
        switch (e->argument) {
        case AnimationEvent::Argument::None: break;
        case AnimationEvent::Argument::Int: arg = MethodArg(e->intParameter); break;
        case AnimationEvent::Argument::Float: arg = MethodArg(e->floatParameter); break;
        case AnimationEvent::Argument::String: arg = MethodArg(e->stringParameter); break;
        }
        gameObject()->CallAnimationEvent(e->functionName, arg);
        // Later events still fire after a handler changes the state, but stop once the animator or
        // its object is gone.
        if (!alive() || !gameObject()) return;
    }
}

void Animator::Advance(float dt) {
    EnsureBound();
    const AnimatorController* c = controller_.get();
    // Written this way so that NaN is refused along with negative steps; a step of 0 still fires
    // start events and checks transitions.
    if (!c || !(dt >= 0)) return;
    for (int l = 0; l < static_cast<int>(layers_.size()) && l < static_cast<int>(c->layers.size()); ++l) {
        LayerState& s = layers_[static_cast<std::size_t>(l)];
        if (s.state < 0) continue;
        const AnimatorControllerLayer& data = c->layers[static_cast<std::size_t>(l)];
        const AnimatorState& st = data.states[static_cast<std::size_t>(s.state)];
        const float length = st.length > 0 ? st.length : 1.0f;
        const int stateBefore = s.state;
        // A state just entered also fires the events at its start time.
        const float before = s.fresh ? s.normalizedTime * length - 1e-6f : s.normalizedTime * length;
        // Cleared before events fire, so that a Play from a handler can set it again for the state
        // it enters.
        s.fresh = false;
        // Time counts in state lengths and is not wrapped: length 2 and dt 0.1 at speed 1 add
        // 0.05, and 2.5 is halfway through the third loop.
        s.normalizedTime += dt * speed * st.speed / length;
        FireEvents(l, before, s.normalizedTime * length);
        if (!alive() || l >= static_cast<int>(layers_.size()) || layers_[static_cast<std::size_t>(l)].state != stateBefore)
            continue;   // an event changed the state
        // One transition per layer per frame: any-state ones first, then the current state's.
        const std::string& current = st.name;
        const AnimatorTransition* chosen = nullptr;
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (const AnimatorTransition& t : data.transitions) {
                const bool fromAny = t.from.empty();
                if ((pass == 0) != fromAny) continue;
                if (!fromAny && t.from != current) continue;
                if (fromAny && !t.canTransitionToSelf && t.to == current) continue;
                // With neither conditions nor an exit time it would be taken at once, as
                // ConditionsHold is true for an empty list.
                if (t.conditions.empty() && !t.hasExitTime) continue;
                if (t.hasExitTime && s.normalizedTime < t.exitTime) continue;
                if (!ConditionsHold(t)) continue;
                chosen = &t;
                break;
            }
        }
        if (!chosen) continue;
        const int target = FindState(l, StringToHash(chosen->to));
        if (target < 0) continue;
        // Done after the target is known to exist, so a transition to an unknown state keeps its
        // triggers, and before EnterState, so a trigger that a behaviour sets on entry survives.
        ConsumeTriggers(*chosen);
        EnterState(l, target, 0);
    }
}

} // namespace engine
