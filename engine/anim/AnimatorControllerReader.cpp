/*
 * Builds an AnimatorController from parsed JSON in order of dependency: parameters and clips
 * first, since states look up clips by name and conditions look up parameters, then the layers.
 * Each nested object gets its own JsonObjectReader, and they all share error_. A helper that fails
 * returns false or null, and its callers pass that up until Read returns null, dropping whatever
 * was built so far. Nothing here clears error_, so an error left by one Read makes ReadTransitions
 * refuse the next; use a new reader after a failure.
 */
#include "engine/anim/AnimatorControllerReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/anim/JsonObjectReader.h"

namespace qv {

namespace {
using Type = AnimatorParameterType;
using Mode = AnimatorCondition::Mode;

const std::pair<std::string_view, Type> kTypes[] = {
    {"float", Type::Float}, {"int", Type::Int}, {"bool", Type::Bool}, {"trigger", Type::Trigger}};
const std::pair<std::string_view, Mode> kModes[] = {
    {"if", Mode::If},       {"ifNot", Mode::IfNot},   {"greater", Mode::Greater},
    {"less", Mode::Less},   {"equals", Mode::Equals}, {"notEqual", Mode::NotEqual}};

// Leaves `out` untouched when no name matches. The comparison is exact, so "Float" is not found
// where the table has "float".
template <class E, size_t N>
bool Lookup(const std::pair<std::string_view, E> (&names)[N], const std::string& text, E& out) {
    for (const auto& [name, value] : names)
        if (name == text) {
            out = value;
            return true;
        }
    return false;
}

// Joins the names in table order for an error message: kTypes gives "float, int, bool, trigger". A
// new table entry shows up in the message by itself.
template <class E, size_t N>
std::string Choices(const std::pair<std::string_view, E> (&names)[N]) {
    std::string text;
    for (const auto& entry : names) text += (text.empty() ? "" : ", ") + std::string(entry.first);
    return text;
}

// ReadCondition compares the answers of these two functions, so a new parameter type or mode has
// to be sorted into the right group here.
bool IsSwitch(Type type) { return type == Type::Bool || type == Type::Trigger; }
bool IsSwitchMode(Mode mode) { return mode == Mode::If || mode == Mode::IfNot; }

// Extends a JSON pointer by an array index: "/clips" and 2 give "/clips/2".
std::string Item(const std::string& pointer, size_t index) { return pointer + "/" + std::to_string(index); }
} // namespace

AnimatorControllerReader::AnimatorControllerReader(std::string file, SpriteLookup sprites, BaseLookup bases)
    : file_(std::move(file)), sprites_(std::move(sprites)), bases_(std::move(bases)) {
    // Fail fills in only the pointer and the message, so the file name is set once here.
    error_.file = file_;
}

std::shared_ptr<const AnimatorController> AnimatorControllerReader::Read(const nlohmann::json& json,
                                                                         const std::string& name) {
    JsonObjectReader root(json, "", error_);
    if (!root.ok()) return nullptr;
    // The presence of "base" alone picks the override path; states and parameters then come from
    // the base, not from this JSON.
    if (json.contains("base")) return ReadOverride(root, name);

    auto machine = std::make_shared<AnimatorStateMachine>();
    ClipMap clips;
    if (!ReadParameters(root, *machine) || !ReadClips(root, clips)) return nullptr;
    if (const nlohmann::json* layers = root.List("layers")) {
        for (size_t i = 0; i < layers->size(); ++i) {
            JsonObjectReader layerReader((*layers)[i], Item("/layers", i), error_);
            // The reference holds for this turn of the loop only, as the next emplace_back may
            // move the layers.
            AnimatorLayer& layer = machine->layers.emplace_back();
            if (!layerReader.Read("name", layer.name, true) ||
                !ReadLayer(layerReader, clips, *machine, layer) ||
                !layerReader.Finish({"name", "defaultState", "states", "anyState"}))
                return nullptr;
        }
        if (!root.Finish({"parameters", "clips", "layers"})) return nullptr;
    } else {
        // Without a "layers" list the root object itself is read as the single layer, so "states",
        // "defaultState" and "anyState" stand beside "parameters" and "clips".
        AnimatorLayer& layer = machine->layers.emplace_back();
        layer.name = "Base";
        if (!ReadLayer(root, clips, *machine, layer) ||
            !root.Finish({"parameters", "clips", "defaultState", "states", "anyState"}))
            return nullptr;
    }
    return std::make_shared<AnimatorController>(name, std::move(machine), std::move(clips));
}

std::shared_ptr<const AnimatorController> AnimatorControllerReader::ReadOverride(JsonObjectReader& root,
                                                                                 const std::string& name) {
    std::string baseName;
    if (!root.Read("base", baseName, true)) return nullptr;
    // Calling an empty std::function would throw, so a reader made without a base lookup reports
    // the base as not found instead.
    auto base = bases_ ? bases_(baseName) : nullptr;
    if (!base) {
        root.Fail("/base", "there is no animator controller named '" + baseName + "'");
        return nullptr;
    }
    ClipMap clips;
    if (!ReadClips(root, clips) || !root.Finish({"base", "clips"})) return nullptr;
    // MakeOverride would only log an unknown clip name and go on. Checking first turns it into a
    // read error.
    for (const auto& [clipName, clip] : clips)
        if (!base->FindClip(clipName)) {
            root.Fail("/clips", "'" + baseName + "' has no clip '" + clipName + "' to override");
            return nullptr;
        }
    return AnimatorController::MakeOverride(name, base, clips);
}

bool AnimatorControllerReader::ReadParameters(JsonObjectReader& root, AnimatorStateMachine& machine) {
    const nlohmann::json* list = root.List("parameters");
    for (size_t i = 0; list && i < list->size(); ++i) {
        JsonObjectReader reader((*list)[i], Item("/parameters", i), error_);
        AnimatorParameter parameter;
        std::string typeName;
        if (!reader.Read("name", parameter.name, true) || !reader.Read("type", typeName, true)) return false;
        if (!Lookup(kTypes, typeName, parameter.type)) {
            reader.Fail(reader.PointerOf("type"), "expected one of: " + Choices(kTypes));
            return false;
        }
        // Defaults are kept as numbers, so a bool is read as a bool and stored as 1 or 0. For a
        // trigger "default" is not read at all, and the parameter keeps its initial value.
        if (parameter.type == Type::Bool) {
            bool on = false;
            reader.Read("default", on);
            parameter.defaultValue = on ? 1 : 0;
        } else if (parameter.type != Type::Trigger) {
            reader.Read("default", parameter.defaultValue);
        }
        if (!reader.Finish({"name", "type", "default"})) return false;
        // ReadCondition takes the first parameter of a matching name, so a second one of that name
        // could never be found there.
        bool duplicate = std::any_of(machine.parameters.begin(), machine.parameters.end(),
                                     [&](const AnimatorParameter& p) { return p.name == parameter.name; });
        if (duplicate) {
            reader.Fail(reader.PointerOf("name"), "a parameter named '" + parameter.name + "' exists already");
            return false;
        }
        machine.parameters.push_back(std::move(parameter));
    }
    // The loop is skipped for a null list, so the reader's state decides whether that counts as
    // success.
    return root.ok();
}

bool AnimatorControllerReader::ReadClips(JsonObjectReader& root, ClipMap& clips) {
    const nlohmann::json* list = root.List("clips");
    for (size_t i = 0; list && i < list->size(); ++i) {
        auto clip = ReadClip((*list)[i], Item("/clips", i));
        if (!clip) return false;
        // emplace keeps the existing clip when the name is taken and says so in `second`. The
        // clip's own reader ended with ReadClip, so the pointer is put together by hand.
        if (!clips.emplace(clip->name, clip).second) {
            Fail(Item("/clips", i) + "/name", "a clip named '" + clip->name + "' exists already");
            return false;
        }
    }
    return root.ok();
}

std::shared_ptr<const AnimationClip> AnimatorControllerReader::ReadClip(const nlohmann::json& json,
                                                                        const std::string& pointer) {
    JsonObjectReader reader(json, pointer, error_);
    auto clip = std::make_shared<AnimationClip>();
    reader.Read("name", clip->name, true);
    reader.Read("frameRate", clip->frameRate);
    reader.Read("loop", clip->loop);
    // The range is judged only if the reads went well, so a bad value is not reported on top of an
    // earlier error.
    if (reader.ok() && clip->frameRate <= 0) reader.Fail(reader.PointerOf("frameRate"), "must be above 0");
    // Frames have to come before events, because ReadEvents turns frame numbers into times by the
    // number of frames.
    if (!ReadFrames(reader, *clip) || !ReadEvents(reader, *clip)) return nullptr;
    if (!reader.Finish({"name", "frames", "sprite", "frameRate", "loop", "events"})) return nullptr;
    return clip;
}

bool AnimatorControllerReader::ReadFrames(JsonObjectReader& reader, AnimationClip& clip) {
    std::string sprite;
    if (reader.Read("sprite", sprite)) {
        // A name for which findFrames gives frames plays all of them; otherwise a single sprite of
        // that name makes a clip of one frame. A lookup that is not set finds nothing. "frames" is
        // not read when "sprite" was.
        clip.frames = sprites_.findFrames ? sprites_.findFrames(sprite) : std::vector<const Sprite*>{};
        if (clip.frames.empty()) {
            if (const Sprite* single = sprites_.find ? sprites_.find(sprite) : nullptr) clip.frames = {single};
            else reader.Fail(reader.PointerOf("sprite"), "there is no sprite named '" + sprite + "'");
        }
        return reader.ok();
    }
    std::vector<std::string> names;
    reader.Read("frames", names);
    for (size_t i = 0; reader.ok() && i < names.size(); ++i) {
        const Sprite* frame = sprites_.find ? sprites_.find(names[i]) : nullptr;
        if (!frame) reader.Fail(Item(reader.PointerOf("frames"), i), "there is no sprite named '" + names[i] + "'");
        // A missing sprite pushes null here, but the failed reader ends the loop and ReadClip
        // drops the clip, so no null frame gets out.
        clip.frames.push_back(frame);
    }
    return reader.ok();
}

bool AnimatorControllerReader::ReadEvents(JsonObjectReader& reader, AnimationClip& clip) {
    const nlohmann::json* list = reader.List("events");
    for (size_t i = 0; list && i < list->size(); ++i) {
        JsonObjectReader eventReader((*list)[i], Item(reader.PointerOf("events"), i), error_);
        AnimationEvent event;
        eventReader.Read("function", event.function, true);
        int frame = 0;
        double time = 0;
        if (eventReader.Read("frame", frame)) {
            // The frame count itself is allowed and means the end of the clip: with 4 frames,
            // frame 1 gives 0.25 and frame 4 gives 1. A clip without frames accepts only frame 0
            // and skips the division, which would be by zero.
            if (frame < 0 || frame > static_cast<int>(clip.frames.size()))
                eventReader.Fail(eventReader.PointerOf("frame"),
                                 "the clip has frames 0 to " + std::to_string(clip.frames.size()));
            else if (!clip.frames.empty())
                event.normalizedTime = static_cast<float>(frame) / static_cast<float>(clip.frames.size());
        } else if (eventReader.Read("time", time, true)) {
            // "time" is a fraction of the clip, not seconds, and is required when "frame" was not
            // read.
            if (time < 0 || time > 1) eventReader.Fail(eventReader.PointerOf("time"), "must be from 0 to 1");
            event.normalizedTime = static_cast<float>(time);
        }
        eventReader.Read("int", event.intParameter);
        // The reads above are not checked one by one; the result of Finish is what stops the loop.
        if (!eventReader.Finish({"function", "frame", "time", "int"})) return false;
        clip.events.push_back(std::move(event));
    }
    return reader.ok();
}

bool AnimatorControllerReader::ReadLayer(JsonObjectReader& reader, const ClipMap& clips,
                                         const AnimatorStateMachine& machine, AnimatorLayer& layer) {
    // The list must be there. An empty one passes this point but fails below, where FindState
    // finds no default state.
    const nlohmann::json* states = reader.List("states", true);
    if (!states) return false;
    std::string statesPointer = reader.PointerOf("states");
    // Names first, so transitions may lead to states further down.
    for (size_t i = 0; i < states->size(); ++i) {
        JsonObjectReader stateReader((*states)[i], Item(statesPointer, i), error_);
        AnimatorState& state = layer.states.emplace_back();
        if (!stateReader.Read("name", state.name, true)) return false;
        // FindState returns the first match, so another index than i means the name was used
        // before: in idle, run, idle the third state finds 0 instead of 2.
        if (layer.FindState(state.name) != static_cast<int>(i)) {
            stateReader.Fail(stateReader.PointerOf("name"), "a state named '" + state.name + "' exists already");
            return false;
        }
    }
    for (size_t i = 0; i < states->size(); ++i) {
        JsonObjectReader stateReader((*states)[i], Item(statesPointer, i), error_);
        AnimatorState& state = layer.states[i];
        // A state plays the clip of its own name unless "clip" says otherwise, so state "run"
        // picks up clip "run" by itself. An explicit empty "clip" passes the check below and
        // leaves the state with none.
        state.clip = clips.contains(state.name) ? state.name : "";
        stateReader.Read("clip", state.clip);
        stateReader.Read("speed", state.speed);
        if (stateReader.ok() && !state.clip.empty() && !clips.contains(state.clip))
            stateReader.Fail(stateReader.PointerOf("clip"), "there is no clip named '" + state.clip + "'");
        if (!stateReader.ok()) return false;
        // The list of states no longer grows in this pass, so `state` stays valid while
        // ReadTransitions searches the same layer.
        if (!ReadTransitions(stateReader.List("transitions"), stateReader.PointerOf("transitions"), layer,
                             machine, state.transitions) ||
            !stateReader.Finish({"name", "clip", "speed", "transitions"}))
            return false;
    }
    // The first state is the default unless the file names another.
    std::string defaultState = layer.states.empty() ? "" : layer.states.front().name;
    reader.Read("defaultState", defaultState);
    layer.defaultState = layer.FindState(defaultState);
    if (reader.ok() && layer.defaultState < 0) {
        reader.Fail(reader.PointerOf("defaultState"), "there is no state named '" + defaultState + "'");
        return false;
    }
    return ReadTransitions(reader.List("anyState"), reader.PointerOf("anyState"), layer, machine,
                           layer.anyStateTransitions);
}

bool AnimatorControllerReader::ReadTransitions(const nlohmann::json* list, const std::string& pointer,
                                               const AnimatorLayer& layer, const AnimatorStateMachine& machine,
                                               std::vector<AnimatorTransition>& out) {
    // Callers pass the result of List straight in, so an error raised there is caught here. With
    // no error, a null list simply means no transitions.
    if (!error_.message.empty()) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
        JsonObjectReader reader((*list)[i], Item(pointer, i), error_);
        AnimatorTransition transition;
        std::string to;
        if (!reader.Read("to", to, true)) return false;
        // The destination is kept as an index into the layer's states, so their order must not
        // change after this.
        transition.destination = layer.FindState(to);
        if (transition.destination < 0) {
            reader.Fail(reader.PointerOf("to"), "there is no state named '" + to + "'");
            return false;
        }
        // The key's presence is what sets hasExitTime. The value counts clip lengths since the
        // start and may exceed 1: in a looping clip, 2.5 waits until halfway through the third
        // pass.
        transition.hasExitTime = reader.Read("exitTime", transition.exitTime);
        reader.Read("canTransitionToSelf", transition.canTransitionToSelf);
        const nlohmann::json* conditions = reader.List("conditions");
        for (size_t c = 0; conditions && c < conditions->size(); ++c) {
            AnimatorCondition& condition = transition.conditions.emplace_back();
            if (!ReadCondition((*conditions)[c], Item(reader.PointerOf("conditions"), c), machine, condition))
                return false;
        }
        if (!reader.Finish({"to", "exitTime", "canTransitionToSelf", "conditions"})) return false;
        // CanFire treats an empty list of conditions as met, so without an exit time such a
        // transition would fire whenever it was looked at.
        if (transition.conditions.empty() && !transition.hasExitTime) {
            reader.Fail(reader.pointer(), "a transition needs conditions or an exit time");
            return false;
        }
        out.push_back(std::move(transition));
    }
    return error_.message.empty();
}

bool AnimatorControllerReader::ReadCondition(const nlohmann::json& json, const std::string& pointer,
                                             const AnimatorStateMachine& machine, AnimatorCondition& out) {
    JsonObjectReader reader(json, pointer, error_);
    std::string modeName = "if";
    // Read also returns false when an optional key is absent, so after "mode" the reader's state
    // is tested, not the result of Read.
    if (!reader.Read("parameter", out.parameter, true) || (reader.Read("mode", modeName), !reader.ok()))
        return false;
    if (!Lookup(kModes, modeName, out.mode)) {
        reader.Fail(reader.PointerOf("mode"), "expected one of: " + Choices(kModes));
        return false;
    }
    auto parameter = std::find_if(machine.parameters.begin(), machine.parameters.end(),
                                  [&](const AnimatorParameter& p) { return p.name == out.parameter; });
    if (parameter == machine.parameters.end()) {
        reader.Fail(reader.PointerOf("parameter"), "there is no parameter named '" + out.parameter + "'");
        return false;
    }
    // Both sides must agree: "greater" on a bool fails, and so does "if" on a float. As the mode
    // defaults to "if", a condition on an int or float has to name one.
    if (IsSwitch(parameter->type) != IsSwitchMode(out.mode)) {
        reader.Fail(reader.PointerOf("mode"), "'" + modeName + "' does not apply to the parameter '" +
                                                  out.parameter + "'");
        return false;
    }
    // Only the four comparisons need a value. The ok() test keeps a value that could not be read
    // from being called missing.
    bool hasValue = reader.Read("value", out.threshold);
    if (reader.ok() && !IsSwitchMode(out.mode) && !hasValue) reader.Fail(reader.PointerOf("value"), "missing");
    return reader.Finish({"parameter", "mode", "value"});
}

// The first error stays and later ones are ignored. An empty message stands for "no error", so
// `message` must not be empty.
void AnimatorControllerReader::Fail(std::string pointer, std::string message) {
    if (!error_.message.empty()) return;
    error_.pointer = std::move(pointer);
    error_.message = std::move(message);
}

} // namespace qv
