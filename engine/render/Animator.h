#pragma once
// Plays a content animator controller: per layer a current state with normalised time, parameters,
// transitions and animation events. State and parameters are kept while disabled.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimatorController.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;   // hash of "<layer name>.<state name>"
    int tagHash = 0;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;
    // True for the state's own name or "<layer>.<state>".
    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    // Stable 32-bit hash of the UTF-8 name (FNV-1a), never 0.
    static int StringToHash(std::string_view name);

    AnimatorController* runtimeAnimatorController() const { return controller_.get(); }
    void SetRuntimeAnimatorController(AnimatorController* controller);

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Back to the entry states and the default parameter values.
    virtual void Rebind();

    // Layer −1: the first layer that has the state. Without a normalised time a new state starts at
    // 0 and the current one keeps its time; hash 0 restarts the layer's current state.
    virtual void Play(std::string_view stateName, int layer = -1, float normalizedTime = -INFINITY);
    virtual void Play(int stateHash, int layer = -1, float normalizedTime = -INFINITY);

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    virtual AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    virtual void SetBool(std::string_view parameter, bool value) { SetBool(StringToHash(parameter), value); }
    virtual void SetBool(int id, bool value);
    bool GetBool(std::string_view parameter) const { return GetBool(StringToHash(parameter)); }
    bool GetBool(int id) const;
    virtual void SetInteger(std::string_view parameter, int value) { SetInteger(StringToHash(parameter), value); }
    virtual void SetInteger(int id, int value);
    int GetInteger(std::string_view parameter) const { return GetInteger(StringToHash(parameter)); }
    int GetInteger(int id) const;
    virtual void SetFloat(std::string_view parameter, float value) { SetFloat(StringToHash(parameter), value); }
    virtual void SetFloat(int id, float value);
    float GetFloat(std::string_view parameter) const { return GetFloat(StringToHash(parameter)); }
    float GetFloat(int id) const;
    virtual void SetTrigger(std::string_view parameter) { SetTrigger(StringToHash(parameter)); }
    virtual void SetTrigger(int id);
    virtual void ResetTrigger(std::string_view parameter) { ResetTrigger(StringToHash(parameter)); }
    virtual void ResetTrigger(int id);

    // Advances every layer by `dt` seconds: times, events, transitions (the animation system calls it).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Animator*>& ActiveAnimators();

private:
    struct Parameter {
        AnimatorControllerParameterType type;
        float number = 0;   // float, int and bool/trigger (0/1) share one slot
    };
    struct LayerState {
        int state = -1;            // index into the layer's states
        float normalizedTime = 0;
        float weight = 1;
        bool fresh = false;        // entered since the last advance
    };

    const AnimatorControllerLayer* LayerData(int layer) const;
    int FindState(int layer, int hash) const;
    void EnterState(int layer, int state, float normalizedTime);
    void FireEvents(int layer, float fromSeconds, float toSeconds);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void EnsureBound();
    Parameter* FindParameter(int id, AnimatorControllerParameterType type, const char* operation);
    const Parameter* FindParameter(int id) const;
    AnimatorStateInfo InfoFor(int layer) const;

    Ref<AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::unordered_map<int, Parameter> parameters_;
    bool bound_ = false;
    bool listed_ = false;
};

} // namespace engine
