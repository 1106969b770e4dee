#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorCondition.h"
#include "engine/anim/AnimatorParameter.h"

namespace qv {

// The live values of an animator's parameters. Setting or reading a parameter that the
// machine does not declare, or with the wrong type, is logged and changes nothing.
class AnimatorParameters {
public:
    void Reset(const std::vector<AnimatorParameter>& declared);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // Bools, and triggers (true while set).
    bool GetBool(std::string_view name) const;
    bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }

    // A condition on a parameter that does not exist never holds.
    bool Holds(const AnimatorCondition& condition) const;
    // Clears every trigger the conditions test.
    void ConsumeTriggers(const std::vector<AnimatorCondition>& conditions);

private:
    struct Value {
        AnimatorParameterType type;
        double number;
    };
    using Types = std::initializer_list<AnimatorParameterType>;

    void Set(std::string_view name, Types accepted, double number);
    const Value* Get(std::string_view name, Types accepted) const;

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace qv
