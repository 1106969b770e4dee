/*
 * Pairs a state machine with the clips its states play, and builds variants that swap clips while
 * sharing the machine.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace qv {

AnimatorController::AnimatorController(
    std::string name, std::shared_ptr<const AnimatorStateMachine> machine,
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips)
    : name_(std::move(name)), machine_(std::move(machine)), clips_(std::move(clips)) {
    // machine() dereferences this pointer unchecked, so a null argument is replaced by an empty
    // machine.
    if (!machine_) machine_ = std::make_shared<AnimatorStateMachine>();
}

std::shared_ptr<const AnimatorController> AnimatorController::MakeOverride(
    std::string name, const std::shared_ptr<const AnimatorController>& base,
    const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>& overrides) {
    if (!base) return nullptr;
    // Works on a copy of the map, so the base keeps its own clips.
    auto clips = base->clips_;
    for (const auto& [clipName, clip] : overrides) {
        auto it = clips.find(clipName);
        if (it == clips.end()) {
            Log::Warning("Animator override '" + name + "': '" + base->name() + "' has no clip '" +
                         clipName + "'");
            continue;
        }
        // A null clip is stored as it is; FindClip then answers as it does for an unknown name.
        it->second = clip;
    }
    return std::make_shared<AnimatorController>(std::move(name), base->machine_, std::move(clips));
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    auto it = clips_.find(clipName);
    return it == clips_.end() ? nullptr : it->second.get();
}

} // namespace qv
