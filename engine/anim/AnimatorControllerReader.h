#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SpriteLookup.h"
#include "engine/content/ContentError.h"

namespace qv {

class JsonObjectReader;

// Reads an animator controller, or an override of another one, from the JSON of
// animators/NAME.json (docs/animation-format.md). Every fault is an error naming the file
// and the JSON pointer; nothing half-read is returned.
class AnimatorControllerReader {
public:
    // Finds the base controller an override names.
    using BaseLookup = std::function<std::shared_ptr<const AnimatorController>(const std::string& name)>;

    AnimatorControllerReader(std::string file, SpriteLookup sprites, BaseLookup bases = {});

    std::shared_ptr<const AnimatorController> Read(const nlohmann::json& json, const std::string& name);
    const ContentError& error() const { return error_; }

private:
    using ClipMap = std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>>;

    std::shared_ptr<const AnimatorController> ReadOverride(JsonObjectReader& root, const std::string& name);
    bool ReadParameters(JsonObjectReader& root, AnimatorStateMachine& machine);
    bool ReadClips(JsonObjectReader& root, ClipMap& clips);
    std::shared_ptr<const AnimationClip> ReadClip(const nlohmann::json& json, const std::string& pointer);
    bool ReadFrames(JsonObjectReader& reader, AnimationClip& clip);
    bool ReadEvents(JsonObjectReader& reader, AnimationClip& clip);
    bool ReadLayer(JsonObjectReader& reader, const ClipMap& clips, const AnimatorStateMachine& machine,
                   AnimatorLayer& layer);
    bool ReadTransitions(const nlohmann::json* list, const std::string& pointer, const AnimatorLayer& layer,
                         const AnimatorStateMachine& machine, std::vector<AnimatorTransition>& out);
    bool ReadCondition(const nlohmann::json& json, const std::string& pointer,
                       const AnimatorStateMachine& machine, AnimatorCondition& out);
    void Fail(std::string pointer, std::string message);

    std::string file_;
    SpriteLookup sprites_;
    BaseLookup bases_;
    ContentError error_;
};

} // namespace qv
