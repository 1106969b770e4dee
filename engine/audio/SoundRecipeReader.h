#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/SoundRecipe.h"

namespace qv {

// Reads the JSON sound format (docs/audio-format.md). A broken recipe is refused: the
// reader returns none and `error` names the source and what is wrong ("sounds/place.json:
// envelope.attack: must be a number from 0 to 10").
class SoundRecipeReader {
public:
    static std::optional<SoundRecipe> ReadFile(const std::string& path, const std::string& name,
                                               std::string& error);
    static std::optional<SoundRecipe> ReadText(const std::string& text, const std::string& name,
                                               const std::string& source, std::string& error);
    static std::optional<SoundRecipe> ReadJson(const nlohmann::json& json, const std::string& name,
                                               const std::string& source, std::string& error);
};

} // namespace qv
