/*
 * Plays a controller's state machine on a game object and shows the resulting frame on its
 * SpriteRenderer. The controller is shared and read-only; what changes, the playback of each layer
 * and the parameters, is held here. StartOver sizes layers_ to the machine's layers, and the other
 * methods index both side by side, so a controller with a different machine must go through it.
 * Each Advance moves the layers, takes transitions, shows frames and calls the passed events, in
 * that order.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Controllers that share one machine have the same layers and states, so the current states,
    // times and parameters stay valid and only the clips shown can differ. A null controller never
    // counts as the same, and StartOver then just empties the layers.
    bool sameMachine = controller_ && controller && controller_->sharedMachine() == controller->sharedMachine();
    controller_ = std::move(controller);
    if (sameMachine) ShowFrames();
    else StartOver();
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("Animator on '" + gameObject().name + "' has no layer " + std::to_string(layer));
        return false;
    }
    int index = controller_->machine().layers[static_cast<size_t>(layer)].FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '" + gameObject().name + "' has no state '" + std::string(state) + "'");
        return false;
    }
    // The new state's frame is shown at once, without waiting for the next Advance.
    layers_[static_cast<size_t>(layer)].Enter(index, normalizedTime);
    ShowFrames();
    return true;
}

// The view points into the controller's own state name, so it must not outlive that controller.
std::string_view Animator::currentStateName(int layer) const {
    const AnimatorState* state = layer >= 0 ? StateOf(static_cast<size_t>(layer)) : nullptr;
    return state ? std::string_view(state->name) : std::string_view();
}

double Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0;
    return layers_[static_cast<size_t>(layer)].normalizedTime();
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    const auto& machineLayers = controller_->machine().layers;
    std::vector<const AnimationEvent*> passed;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorState* state = StateOf(i);
        if (!state) continue;
        // The passed events are pointers into the controller's clips, collected over all layers
        // and called after the loop.
        layers_[i].Advance(seconds * speed, *state, ClipOf(i), passed);
        // At most one transition per layer is taken in a call. Its triggers are used up at once,
        // so a later layer in the same call no longer sees them set.
        if (const AnimatorTransition* t = layers_[i].FindTransition(machineLayers[i], parameters_)) {
            parameters_.ConsumeTriggers(t->conditions);
            layers_[i].Enter(t->destination, 0);
        }
    }
    ShowFrames();
    // Events go last: they may change this animator, or switch its object off.
    CallEvents(passed);
}

// Gives -1 when nothing is coming, as with no controller or a speed of zero or less. The layers
// answer in clip time, so the earliest is divided by speed: 1 second at speed 2 comes after 0.5.
double Animator::SecondsToNextMoment() const {
    if (!controller_ || speed <= 0) return -1;
    double next = -1;
    for (size_t i = 0; i < layers_.size(); ++i) {
        double s = layers_[i].SecondsToNextMoment(controller_->machine().layers[i], ClipOf(i));
        if (s >= 0 && (next < 0 || s < next)) next = s;
    }
    return next < 0 ? -1 : next / speed;
}

const AnimationClip* Animator::currentClip(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return nullptr;
    return ClipOf(static_cast<size_t>(layer));
}

void Animator::OnEnable() {
    AnimationSystem::Current().Add(this);
    // Enabling again starts from the default states with the parameters reset, not from where
    // playback stopped.
    StartOver();
}

void Animator::OnDisable() {
    // Looks the system up without creating it, since the engine may already be gone when the
    // component is disabled.
    if (auto* system = Engine::TryCurrent() ? Engine::TryCurrent()->FindSystem<AnimationSystem>() : nullptr)
        system->Remove(this);
}

const AnimatorState* Animator::StateOf(size_t layer) const {
    // Null here means nothing to play, and the callers then skip the layer: no controller, a layer
    // out of range, or a state index outside the machine's states.
    if (!controller_ || layer >= layers_.size()) return nullptr;
    const AnimatorLayer& machineLayer = controller_->machine().layers[layer];
    int state = layers_[layer].state();
    if (state < 0 || state >= static_cast<int>(machineLayer.states.size())) return nullptr;
    return &machineLayer.states[static_cast<size_t>(state)];
}

const AnimationClip* Animator::ClipOf(size_t layer) const {
    const AnimatorState* state = StateOf(layer);
    return state ? controller_->FindClip(state->clip) : nullptr;
}

void Animator::StartOver() {
    layers_.clear();
    if (!controller_) return;
    const AnimatorStateMachine& machine = controller_->machine();
    parameters_.Reset(machine.parameters);
    layers_.resize(machine.layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].Enter(machine.layers[i].defaultState, 0);
    ShowFrames();
}

void Animator::ShowFrames() {
    auto* renderer = gameObject().GetComponent<SpriteRenderer>();
    if (!renderer) return;
    // Layers are shown in order on the one renderer, so the last layer with a clip that has frames
    // wins. Without any such layer the sprite stays as it was.
    for (size_t i = 0; i < layers_.size(); ++i) {
        const AnimationClip* clip = ClipOf(i);
        if (clip && !clip->frames.empty()) renderer->SetSprite(clip->FrameAt(layers_[i].normalizedTime()));
    }
}

void Animator::CallEvents(const std::vector<const AnimationEvent*>& events) {
    // A call may destroy this animator, so the reference is tested before any member is touched
    // again.
    Ref<Animator> self(this);
    // Copies: an event may replace the controller that owns these events.
    std::vector<std::pair<std::string, int>> calls;
    for (const AnimationEvent* event : events) calls.emplace_back(event->function, event->intParameter);
    for (const auto& [name, argument] : calls) {
        // Once an event has destroyed or disabled the animator, the remaining ones are dropped.
        if (!self || !isActiveAndEnabled()) return;
        bool received = false;
        for (Component* component : gameObject().GetComponents<Component>())
            if (component->HasOperation(name)) {
                received = true;
                component->CallOperation(name, argument);
            }
        // The insert succeeds only the first time for a name, so a looping clip warns once and not
        // at every pass.
        if (!received && reportedEvents_.insert(name).second)
            Log::Warning("Animation event '" + name + "' on '" + gameObject().name + "' has no receiver");
    }
}

} // namespace qv
