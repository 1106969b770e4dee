#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/content/App.h"
#include "game/content/AppBuild.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"

// Every record of one catalogue file, owned together: the levels, the lists, the build and the
// App on top. A file that breaks a rule is refused with the file and the key named.
class Catalogue {
public:
    std::map<std::string, std::unique_ptr<LevelData>> levels;
    std::map<std::string, std::unique_ptr<LevelList>> lists;
    std::unique_ptr<AppBuild> build;
    std::shared_ptr<App> app;

    static std::unique_ptr<Catalogue> Read(const std::string& path, std::string& error);
    static std::unique_ptr<Catalogue> Parse(const std::string& text, const std::string& name,
                                            std::string& error);
    // Reads a file and makes its App the loaded one; logs the reason and gives none when refused.
    static std::unique_ptr<Catalogue> Load(const std::string& path);
};
