/*
 * Keeps floats and colours in separate maps, so one name can hold a value of each kind. Setters
 * overwrite or add, while getters hand back the fallback without storing it.
 */
#include "engine/render/Material.h"

namespace qv {

void Material::SetFloat(std::string_view property, float value) {
    // The map's std::less<> compares a string_view with the keys directly, so a std::string is
    // built only when a property is first added.
    auto it = floats_.find(property);
    if (it != floats_.end()) it->second = value;
    else floats_.emplace(std::string(property), value);
}

void Material::SetColor(std::string_view property, Color value) {
    auto it = colors_.find(property);
    if (it != colors_.end()) it->second = value;
    else colors_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(std::string_view property, Color fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view property) const { return floats_.contains(property); }
bool Material::HasColor(std::string_view property) const { return colors_.contains(property); }

} // namespace qv
