#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The ordered list of sorting layers: a layer earlier in the list is drawn first (further
// back). An unknown layer name sorts as "Default", with a warning the first time it is seen.
class SortingLayers {
public:
    // "Default", "Buildings", "Hooks", "Efects", "GUI", "overEverything".
    SortingLayers();
    explicit SortingLayers(std::vector<std::string> names);

    static const std::vector<std::string>& DefaultNames();

    // Reads a JSON array of names (or an object whose "sortingLayers" member is one).
    // False, with a log line naming the file, when the file is missing or malformed; the
    // current list then stays.
    bool LoadFromFile(const std::string& path);
    bool LoadFromJsonText(std::string_view text, const std::string& sourceName);

    const std::vector<std::string>& names() const { return names_; }
    // The layer's position in the list; -1 when unknown.
    int Find(std::string_view name) const;
    // The position used for sorting: unknown names sort as "Default" (or 0).
    int IndexOf(std::string_view name) const;

private:
    std::vector<std::string> names_;
    mutable std::vector<std::string> warned_;
};

} // namespace qv
