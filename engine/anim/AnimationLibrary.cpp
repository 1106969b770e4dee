/*
 * Turns a controller or timeline name into a parsed, shared object: first a look in the cache,
 * then a search of the roots, then JSON parsing and the matching reader. Only successes are
 * cached, so a name that failed is tried and logged again at the next request. A controller can be
 * built on others, so loading one may re-enter FindController, with loading_ guarding against
 * cycles.
 */
#include "engine/anim/AnimationLibrary.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorControllerReader.h"
#include "engine/anim/TimelineReader.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

// The JSON of the file at `path`, read as `label`; none, and one logged line, when there is no
// file (`missing` says what was looked for) or it is broken.
std::optional<nlohmann::json> ReadJson(const std::optional<fs::path>& path, const std::string& label,
                                       const std::string& missing) {
    if (!path) {
        Log::Error(label + ": no such " + missing);
        return std::nullopt;
    }
    // Made holding a value, because Read fills the object it is given through *json.
    std::optional<nlohmann::json> json(std::in_place);
    ContentError error;
    if (!JsonFile::Read(*path, label, *json, error)) {
        Log::Error(error.Text());
        return std::nullopt;
    }
    return json;
}

} // namespace

AnimationLibrary& AnimationLibrary::Current() { return Engine::Current().System<AnimationLibrary>(); }

std::vector<fs::path> AnimationLibrary::folders() const {
    // Folders set here win, even an empty list; "assets" is used when there is no engine or it has
    // no content library.
    if (folders_) return *folders_;
    if (auto* engine = Engine::TryCurrent())
        if (auto* content = engine->FindSystem<ContentLibrary>()) return content->folders();
    return {"assets"};
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    // If a is based on b and b on a, the second request for a finds it still being read and gets
    // null instead of recursing without end.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        Log::Error("animators/" + name + ".json: overrides itself through its bases");
        return nullptr;
    }
    loading_.push_back(name);
    auto controller = LoadController(name);
    // Popped after a failed load too, or the next request for this name would be taken for a
    // cycle.
    loading_.pop_back();
    if (controller) controllers_[name] = controller;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::LoadController(const std::string& name) {
    std::string label = "animators/" + name + ".json";
    auto json = ReadJson(Locate("animators", name), label, "animator controller");
    if (!json) return nullptr;
    AnimatorControllerReader reader(label, sprites_ ? *sprites_ : SpriteLookup::FromAtlas(),
                                    [this](const std::string& base) { return FindController(base); });
    auto controller = reader.Read(*json, name);
    if (!controller) Log::Error(reader.error().Text());
    return controller;
}

std::shared_ptr<const TimelineAsset> AnimationLibrary::FindTimeline(const std::string& name) {
    if (auto it = timelines_.find(name); it != timelines_.end()) return it->second;
    std::string label = "timelines/" + name + ".json";
    auto json = ReadJson(Locate("timelines", name), label, "timeline");
    if (!json) return nullptr;
    TimelineReader reader(label);
    auto timeline = reader.Read(*json, name);
    if (!timeline) {
        Log::Error(reader.error().Text());
        return nullptr;
    }
    timelines_[name] = timeline;
    return timeline;
}

// Holders of a shared pointer keep their object; the next Find reads the file anew, so an old and
// a new copy can be alive together.
void AnimationLibrary::ClearCache() {
    controllers_.clear();
    timelines_.clear();
}

std::optional<fs::path> AnimationLibrary::Locate(const std::string& folder, const std::string& name) const {
    // The first root that has the file wins, so an earlier folder overrides a later one.
    for (const fs::path& root : folders()) {
        fs::path candidate = root / folder / (name + ".json");
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::vector<std::string> AnimationLibrary::NamesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const fs::path& root : folders()) {
        std::error_code ec;
        fs::path base = root / folder;
        if (!fs::is_directory(base, ec)) continue;
        // An error during the walk ends this root's listing quietly and keeps the names found so
        // far.
        for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // The path below the base, without its extension: animators/ui/button.json gives
            // ui/button, which Locate turns back into the same relative path.
            std::string name = fs::relative(it->path(), base).replace_extension().generic_string();
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qv
