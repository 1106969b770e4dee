#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SpriteLookup.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/EngineSystem.h"

namespace qv {

// Finds animator controllers (ROOT/animators/NAME.json) and timelines
// (ROOT/timelines/NAME.json) by name in the assets roots, reads each file once and keeps it.
// The roots are the content library's folders unless set here. Broken or missing files give
// none and one logged line naming the file and the JSON path.
class AnimationLibrary : public EngineSystem {
public:
    static AnimationLibrary& Current();

    void SetFolders(std::vector<std::filesystem::path> folders) { folders_ = std::move(folders); }
    std::vector<std::filesystem::path> folders() const;
    // Where clip frames come from; the sprite atlas unless set.
    void SetSprites(SpriteLookup sprites) { sprites_ = std::move(sprites); }

    std::shared_ptr<const AnimatorController> FindController(const std::string& name);
    std::shared_ptr<const TimelineAsset> FindTimeline(const std::string& name);
    std::vector<std::string> ControllerNames() const { return NamesIn("animators"); }
    std::vector<std::string> TimelineNames() const { return NamesIn("timelines"); }
    void ClearCache();

    void OnFrame(FramePhase, const TimeState&) override {}

private:
    std::optional<std::filesystem::path> Locate(const std::string& folder, const std::string& name) const;
    std::vector<std::string> NamesIn(const std::string& folder) const;
    std::shared_ptr<const AnimatorController> LoadController(const std::string& name);

    std::optional<std::vector<std::filesystem::path>> folders_;
    std::optional<SpriteLookup> sprites_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
    std::map<std::string, std::shared_ptr<const TimelineAsset>> timelines_;
    std::vector<std::string> loading_; // controllers being read, for overrides of overrides
};

} // namespace qv
