#pragma once
// An animator for tests: records every call (as text such as "Play(Idle,-1,0)", "SetBool(Open,true)")
// and reports a current state the test scripts, whether or not a controller is set.

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Animator.h"

namespace engine {

class RecordingAnimator : public Animator {
public:
    std::vector<std::string> calls;

    // The state GetCurrentAnimatorStateInfo reports for `layer` from now on.
    void ScriptCurrentState(int layer, std::string_view stateName, float normalizedTime = 0, std::string_view tag = {},
                            std::string_view layerName = "Base Layer");

    void Rebind() override;
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = -INFINITY) override;
    void Play(int stateHash, int layer = -1, float normalizedTime = -INFINITY) override;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const override;
    void SetBool(std::string_view name, bool value) override;
    void SetBool(int id, bool value) override;
    void SetInteger(std::string_view name, int value) override;
    void SetInteger(int id, int value) override;
    void SetFloat(std::string_view name, float value) override;
    void SetFloat(int id, float value) override;
    void SetTrigger(std::string_view name) override;
    void SetTrigger(int id) override;
    void ResetTrigger(std::string_view name) override;
    void ResetTrigger(int id) override;

    bool Called(std::string_view call) const;

private:
    std::vector<std::optional<AnimatorStateInfo>> scripted_;
};

} // namespace engine
