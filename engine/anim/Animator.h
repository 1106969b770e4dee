#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayerRunner.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/core/Component.h"

namespace qv {

// Plays an AnimatorController on its object: parameters drive the state machine, states play
// sprite clips into the object's SpriteRenderer, and clip events call named operations of the
// object's components (Component::DefineOperation).
//
// It advances once a frame in FramePhase::Animators, by the frame's deltaTime (or the
// unscaled one) times `speed`. Each frame, per layer: time moves on, the first transition
// that may fire is taken (any-state ones first, then the state's own, in order), the sprite
// is set; then the events that the frame passed are called.
// Each activation starts over at the default states with the parameters' default values.
class Animator : public Component {
public:
    float speed = 1;
    bool useUnscaledTime = false;

    // A controller on the same machine as the current one (an override, say) keeps the
    // states, times and parameters; any other starts over.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void SetFloat(std::string_view name, float value) { parameters_.SetFloat(name, value); }
    void SetInteger(std::string_view name, int value) { parameters_.SetInteger(name, value); }
    void SetBool(std::string_view name, bool value) { parameters_.SetBool(name, value); }
    void SetTrigger(std::string_view name) { parameters_.SetTrigger(name); }
    void ResetTrigger(std::string_view name) { parameters_.ResetTrigger(name); }
    float GetFloat(std::string_view name) const { return parameters_.GetFloat(name); }
    int GetInteger(std::string_view name) const { return parameters_.GetInteger(name); }
    bool GetBool(std::string_view name) const { return parameters_.GetBool(name); }
    bool HasParameter(std::string_view name) const { return parameters_.Has(name); }

    // Jumps to `state` of `layer` at `normalizedTime` (0 is the start), restarting it if it is
    // the current state, and shows its frame at once. False, logged, for an unknown state.
    bool Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // The current state's name; empty with no controller or no such layer.
    std::string_view currentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const { return currentStateName(layer) == state; }
    // The clip the layer's current state plays; none without a controller or a clip.
    const AnimationClip* currentClip(int layer = 0) const;
    double normalizedTime(int layer = 0) const;

    // One step of `seconds` of the animator's own clock (before `speed`); the engine's
    // animation system calls it, tools may too.
    void Advance(float seconds);
    // Seconds of game time until the next event or exit time; negative when none.
    double SecondsToNextMoment() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    const AnimatorState* StateOf(size_t layer) const;
    const AnimationClip* ClipOf(size_t layer) const;
    void StartOver();
    void ShowFrames();
    void CallEvents(const std::vector<const AnimationEvent*>& events);

    std::shared_ptr<const AnimatorController> controller_;
    AnimatorParameters parameters_;
    std::vector<AnimatorLayerRunner> layers_;
    std::set<std::string, std::less<>> reportedEvents_;
};

} // namespace qv
