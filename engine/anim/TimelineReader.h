#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/TimelineAsset.h"
#include "engine/content/ContentError.h"

namespace qv {

// Reads a timeline from the JSON of timelines/NAME.json (docs/animation-format.md).
class TimelineReader {
public:
    explicit TimelineReader(std::string file);

    std::shared_ptr<const TimelineAsset> Read(const nlohmann::json& json, const std::string& name);
    const ContentError& error() const { return error_; }

private:
    ContentError error_;
};

} // namespace qv
