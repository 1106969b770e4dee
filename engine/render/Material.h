#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace qv {

// Named float and colour properties that a backend reads when it draws. Each renderer owns its
// own instance, so setting a property on one sprite never changes another.
//
// Properties the backends understand:
//   _FlashMix (float, 0 normal to 1 fully flashed) and _FlashColor (colour): the sprite's
//   silhouette in _FlashColor laid over it with strength _FlashMix.
//   _Cutoff and _Fade (floats) on a ScreenTransition: see ScreenTransition.h.
class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, Color value);
    // The value, or `fallback` when the property was never set.
    float GetFloat(std::string_view property, float fallback = 0) const;
    Color GetColor(std::string_view property, Color fallback = Color::white()) const;
    bool HasFloat(std::string_view property) const;
    bool HasColor(std::string_view property) const;

private:
    std::string name_ = "Sprites-Default";
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

} // namespace qv
