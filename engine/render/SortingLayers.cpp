/*
 * Holds the ordered layer names and turns a name into its position, which serves as the sorting
 * index. Loading goes from file to text to JSON, and the list is replaced as a whole once every
 * entry has passed. Find reports an unknown name, while IndexOf falls back to a usable position
 * and remembers which names it has warned about.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace qv {

const std::vector<std::string>& SortingLayers::DefaultNames() {
    static const std::vector<std::string> names{"Default", "Buildings",      "Hooks",
                                                "Efects",  "GUI", "overEverything"};
    return names;
}

SortingLayers::SortingLayers() : names_(DefaultNames()) {}
SortingLayers::SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {}

bool SortingLayers::LoadFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error(path + ": cannot read the sorting layers");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadFromJsonText(text.str(), path);
}

bool SortingLayers::LoadFromJsonText(std::string_view text, const std::string& sourceName) {
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error(sourceName + ": sorting layers are not valid JSON");
        return false;
    }
    if (doc.is_object() && doc.contains("sortingLayers")) doc = doc["sortingLayers"];
    if (!doc.is_array() || doc.empty()) {
        Log::Error(sourceName + ": sorting layers must be a non-empty array of names");
        return false;
    }
    std::vector<std::string> names;
    for (const auto& entry : doc) {
        if (!entry.is_string() || entry.get<std::string>().empty()) {
            Log::Error(sourceName + ": every sorting layer must be a non-empty name");
            return false;
        }
        std::string name = entry.get<std::string>();
        // Find stops at the first match, so the position of a repeated name could never be
        // reached.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            Log::Error(sourceName + ": sorting layer '" + name + "' is listed twice");
            return false;
        }
        names.push_back(std::move(name));
    }
    // The names were gathered in a local list, so each failure above leaves the current layers
    // untouched.
    names_ = std::move(names);
    return true;
}

int SortingLayers::Find(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

int SortingLayers::IndexOf(std::string_view name) const {
    int index = Find(name);
    if (index >= 0) return index;
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::Warning("unknown sorting layer '" + std::string(name) + "': drawn as Default");
    }
    // With the layers "Back" and "Default" an unknown name gives 1. With no "Default" at all,
    // Find's -1 is raised to 0, the backmost layer.
    return std::max(Find("Default"), 0);
}

} // namespace qv
