#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateMachine.h"

namespace qv {

// A state machine with the clips its states play, found by clip name. An override controller
// is another AnimatorController on the very same machine with some clips replaced.
class AnimatorController {
public:
    AnimatorController(std::string name, std::shared_ptr<const AnimatorStateMachine> machine,
                       std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips);

    // Same machine, with `overrides` replacing the clips of the same names. A name the base
    // has no clip for is logged and ignored.
    static std::shared_ptr<const AnimatorController> MakeOverride(
        std::string name, const std::shared_ptr<const AnimatorController>& base,
        const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& overrides);

    const std::string& name() const { return name_; }
    const AnimatorStateMachine& machine() const { return *machine_; }
    const std::shared_ptr<const AnimatorStateMachine>& sharedMachine() const { return machine_; }
    // The clip of that name, or none.
    const AnimationClip* FindClip(std::string_view clipName) const;

private:
    std::string name_;
    std::shared_ptr<const AnimatorStateMachine> machine_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
};

} // namespace qv
