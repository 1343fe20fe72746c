#pragma once
// Animator controllers are content: parameters, layers of states (clip length, loop, events,
// state behaviours) and transitions on parameter conditions or exit time.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A call by method name on the animator's object when a state's clip passes `time` seconds.
struct AnimationEvent {
    enum class Argument { None, Int, Float, String };
    float time = 0;
    std::string functionName;
    Argument argument = Argument::None;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

// Code attached to a state (content-provided subclasses).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {}
};

struct AnimatorState {
    std::string name;
    std::string tag;
    float length = 1;     // seconds of the state's clip
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;                 // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;               // normalised time of the source state
    bool canTransitionToSelf = false; // any-state transitions only
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    std::string defaultState;         // empty: the first state
    std::vector<AnimatorTransition> transitions;
};

class AnimatorController : public Object {
public:
    AnimatorController() : Object("AnimatorController") {}
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
};

} // namespace engine
