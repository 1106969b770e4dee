/*
 * Keeps an animator's values by name, each stored as a type and a double whatever its type is.
 * Reset fills the map from the declarations and has to come first, since the setters change
 * existing entries and add none. The typed setters and getters go through Set and Get, which check
 * name and type, while Holds and ConsumeTriggers work on the map directly for conditions.
 */
#include "engine/anim/AnimatorParameters.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace qv {

namespace {
using Type = AnimatorParameterType;

const char* TypeName(Type type) {
    switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
    }
    return "?";
}
} // namespace

void AnimatorParameters::Reset(const std::vector<AnimatorParameter>& declared) {
    values_.clear();
    for (const AnimatorParameter& p : declared) {
        // A trigger starts cleared whatever default it declares. An int default of 2.6 is stored
        // as 3, so the truncating cast in GetInteger has no fraction to lose. If two declarations
        // share a name, the later one wins.
        double start = p.type == Type::Trigger ? 0 : p.defaultValue;
        if (p.type == Type::Int) start = std::round(start);
        if (p.type == Type::Bool) start = start != 0 ? 1 : 0;
        values_[p.name] = {p.type, start};
    }
}

void AnimatorParameters::SetFloat(std::string_view name, float value) { Set(name, {Type::Float}, value); }
void AnimatorParameters::SetInteger(std::string_view name, int value) { Set(name, {Type::Int}, value); }
void AnimatorParameters::SetBool(std::string_view name, bool value) { Set(name, {Type::Bool}, value ? 1 : 0); }
void AnimatorParameters::SetTrigger(std::string_view name) { Set(name, {Type::Trigger}, 1); }
void AnimatorParameters::ResetTrigger(std::string_view name) { Set(name, {Type::Trigger}, 0); }

float AnimatorParameters::GetFloat(std::string_view name) const {
    const Value* v = Get(name, {Type::Float});
    return v ? static_cast<float>(v->number) : 0.0f;
}

int AnimatorParameters::GetInteger(std::string_view name) const {
    const Value* v = Get(name, {Type::Int});
    return v ? static_cast<int>(v->number) : 0;
}

bool AnimatorParameters::GetBool(std::string_view name) const {
    // The order of this list matters: the mismatch warning names only the first type, so reading a
    // float here logs "is a float, not a bool".
    const Value* v = Get(name, {Type::Bool, Type::Trigger});
    return v && v->number != 0;
}

bool AnimatorParameters::Holds(const AnimatorCondition& condition) const {
    auto it = values_.find(condition.parameter);
    // Tested before the mode, so even IfNot and NotEqual fail on an unknown name; unlike Get, this
    // logs nothing.
    if (it == values_.end()) return false;
    double value = it->second.number;
    using Mode = AnimatorCondition::Mode;
    switch (condition.mode) {
    case Mode::If: return value != 0;
    case Mode::IfNot: return value == 0;
    case Mode::Greater: return value > condition.threshold;
    case Mode::Less: return value < condition.threshold;
    case Mode::Equals: return value == condition.threshold;
    case Mode::NotEqual: return value != condition.threshold;
    }
    return false;
}

void AnimatorParameters::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (const AnimatorCondition& condition : conditions) {
        auto it = values_.find(condition.parameter);
        // Bools tested by the same conditions keep their value. The mode is not looked at, so a
        // trigger under IfNot is cleared too.
        if (it != values_.end() && it->second.type == Type::Trigger) it->second.number = 0;
    }
}

void AnimatorParameters::Set(std::string_view name, Types accepted, double number) {
    auto it = values_.find(name);
    if (it == values_.end()) {
        Log::Warning("Animator has no parameter '" + std::string(name) + "'");
        return;
    }
    // Types are not converted: SetFloat on an int parameter logs a warning and keeps the old
    // number.
    if (std::find(accepted.begin(), accepted.end(), it->second.type) == accepted.end()) {
        Log::Warning("Animator parameter '" + std::string(name) + "' is a " + TypeName(it->second.type) +
                     ", not a " + TypeName(*accepted.begin()));
        return;
    }
    it->second.number = number;
}

const AnimatorParameters::Value* AnimatorParameters::Get(std::string_view name, Types accepted) const {
    auto it = values_.find(name);
    if (it == values_.end()) {
        Log::Warning("Animator has no parameter '" + std::string(name) + "'");
        return nullptr;
    }
    if (std::find(accepted.begin(), accepted.end(), it->second.type) == accepted.end()) {
        Log::Warning("Animator parameter '" + std::string(name) + "' is a " + TypeName(it->second.type) +
                     ", not a " + TypeName(*accepted.begin()));
        return nullptr;
    }
    // Points into the map, so it is valid only until Reset clears the entries; the getters copy
    // the number out at once.
    return &it->second;
}

} // namespace qv
