/*
 * Chooses one clip when the object starts and hands the animator an override controller built on
 * its present one; without an animator, a clip or a controller, nothing is changed.
 */
#include "game/decoration/RandomAnimation.h"

#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void RandomAnimation::Start() {
    auto* animator = gameObject().GetComponent<qv::Animator>();
    if (!animator) {
        qv::Log::Error("Missing animator for random animation");
        return;
    }
    if (animations.empty()) {
        qv::Log::Error("No animations for random animation");
        return;
    }
    const auto& base = animator->controller();
    if (!base) return;
    // The pick serves directly as an index, so it relies on the integer Range leaving out its
    // upper bound: three clips give 0, 1 or 2.
    const int pick = qv::Random::Range(0, static_cast<int>(animations.size()));
    std::map<std::string, std::shared_ptr<const qv::AnimationClip>, std::less<>> overrides{
        {"Idle1", animations[static_cast<size_t>(pick)]}};
    animator->SetController(qv::AnimatorController::MakeOverride(base->name() + " (random idle)", base, overrides));
}
