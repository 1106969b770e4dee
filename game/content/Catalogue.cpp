#include "game/content/Catalogue.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonNumber.h"
#include "engine/content/JsonLimits.h"
#include "engine/content/JsonText.h"

#include "engine/core/Log.h"
#include "game/board/LevelFile.h"

using nlohmann::json;

namespace {

bool IsId(const std::string& id) {
    if (id.empty()) return false;
    for (char ch : id)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    return true;
}

class Reader {
public:
    Reader(std::string file, Catalogue& cat) : file_(std::move(file)), cat_(cat) {}
    std::string error;

    bool Fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = file_ + ": " + key + ": " + what;
        return false;
    }
    bool Keys(const json& o, const std::string& where, const std::set<std::string>& allowed) {
        if (!o.is_object()) return Fail(where, "must be an object");
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key())) return Fail(where + "." + it.key(), "unknown key");
        return true;
    }
    bool Bool(const json& o, const std::string& where, const char* key, bool& out) {
        if (!o.contains(key)) return true;
        if (!o[key].is_boolean()) return Fail(where + "." + key, "must be true or false");
        out = o[key].get<bool>();
        return true;
    }
    bool Int(const json& o, const std::string& where, const char* key, int& out, int min, int max) {
        if (!o.contains(key)) return true;
        if (!o[key].is_number_integer()) return Fail(where + "." + key, "must be an integer");
        long long v = qv::WholeNumberOf(o[key]);
        if (v < min || v > max)
            return Fail(where + "." + key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
        out = static_cast<int>(v);
        return true;
    }
    bool String(const json& o, const std::string& where, const char* key, std::string& out) {
        if (!o.contains(key)) return true;
        if (!o[key].is_string()) return Fail(where + "." + key, "must be a string");
        out = o[key].get<std::string>();
        return true;
    }
    template <class R>
    bool Ref(const json& o, const std::string& where, const char* key,
             const std::map<std::string, std::unique_ptr<R>>& records, R*& out, const char* what) {
        if (!o.contains(key) || o[key].is_null()) return true;
        if (!o[key].is_string()) return Fail(where + "." + key, std::string("must be a ") + what + " id or null");
        auto it = records.find(o[key].get<std::string>());
        if (it == records.end())
            return Fail(where + "." + key, std::string("names no ") + what + " \"" + o[key].get<std::string>() + "\"");
        out = it->second.get();
        return true;
    }

    bool ReadLevels(const json& levels) {
        if (!levels.is_object()) return Fail("levels", "must be an object");
        std::map<std::string, std::string> sceneOwners;
        for (auto it = levels.begin(); it != levels.end(); ++it) {
            std::string where = "levels." + it.key();
            if (!IsId(it.key())) return Fail(where, "is not a valid id");
            if (!Keys(it.value(), where,
                      {"levelNum", "sceneName", "isWarpLevel", "HasStrawberry", "HasWarp", "HasEaster",
                       "IntermissionLevel", "warpLevel", "groundIndex", "yearSplashDrawing",
                       "spawnCreepOnTowerBuild", "creepWinBubbles"}))
                return false;
            auto level = std::make_unique<LevelData>();
            const json& o = it.value();
            if (!o.contains("levelNum")) return Fail(where + ".levelNum", "is required");
            if (!Int(o, where, "levelNum", level->levelNum, 0, 99)) return false;
            if (!o.contains("sceneName")) return Fail(where + ".sceneName", "is required");
            std::string scene;
            if (!String(o, where, "sceneName", scene)) return false;
            if (!LevelFile::IsSceneName(scene)) return Fail(where + ".sceneName", "is not a valid scene name");
            // A scene holds one level: a second record would make the lookups by scene name
            // find the first one only (a level would lead to itself).
            if (auto [other, added] = sceneOwners.emplace(scene, it.key()); !added)
                return Fail(where + ".sceneName", "\"" + scene + "\" is already the scene of levels." + other->second);
            level->SetSceneName(scene);
            if (!Bool(o, where, "isWarpLevel", level->isWarpLevel) ||
                !Bool(o, where, "HasStrawberry", level->HasStrawberry) ||
                !Bool(o, where, "HasWarp", level->HasWarp) || !Bool(o, where, "HasEaster", level->HasEaster) ||
                !Bool(o, where, "IntermissionLevel", level->IntermissionLevel) ||
                !Bool(o, where, "spawnCreepOnTowerBuild", level->spawnCreepOnTowerBuild) ||
                !Bool(o, where, "creepWinBubbles", level->creepWinBubbles) ||
                !Int(o, where, "groundIndex", level->groundIndex, 0, 3))
                return false;
            if (o.contains("yearSplashDrawing")) {
                static const std::map<std::string, LevelData::YearSplashDrawing> names = {
                    {"NONE", LevelData::YearSplashDrawing::NONE}, {"M1", LevelData::YearSplashDrawing::M1},
                    {"M2", LevelData::YearSplashDrawing::M2},     {"M3", LevelData::YearSplashDrawing::M3},
                    {"M4", LevelData::YearSplashDrawing::M4},     {"M5", LevelData::YearSplashDrawing::M5}};
                const json& d = o["yearSplashDrawing"];
                if (!d.is_string() || !names.contains(d.get<std::string>()))
                    return Fail(where + ".yearSplashDrawing", "must be one of NONE, M1 ... M5");
                level->yearSplashDrawing = names.at(d.get<std::string>());
            }
            cat_.levels[it.key()] = std::move(level);
        }
        // References once every record exists.
        for (auto it = levels.begin(); it != levels.end(); ++it) {
            std::string where = "levels." + it.key();
            LevelData* level = cat_.levels[it.key()].get();
            if (!Ref(it.value(), where, "warpLevel", cat_.levels, level->warpLevel, "level")) return false;
            if (level->HasWarp && !level->warpLevel)
                return Fail(where + ".warpLevel", "is required when HasWarp is set");
        }
        return true;
    }

    bool ReadLists(const json& lists) {
        if (!lists.is_object()) return Fail("lists", "must be an object");
        for (auto it = lists.begin(); it != lists.end(); ++it) {
            std::string where = "lists." + it.key();
            if (!IsId(it.key())) return Fail(where, "is not a valid id");
            if (!it.value().is_array()) return Fail(where, "must be an array of level ids");
            std::vector<LevelData*> members;
            for (size_t i = 0; i < it.value().size(); ++i) {
                const json& id = it.value()[i];
                std::string key = where + "[" + std::to_string(i) + "]";
                if (!id.is_string()) return Fail(key, "must be a level id");
                auto found = cat_.levels.find(id.get<std::string>());
                if (found == cat_.levels.end()) return Fail(key, "names no level \"" + id.get<std::string>() + "\"");
                members.push_back(found->second.get());
            }
            cat_.lists[it.key()] = std::make_unique<LevelList>(std::move(members));
        }
        return true;
    }

    bool ReadBuild(const json& b) {
        const std::string w = "build";
        if (!Keys(b, w,
                  {"mainLevelList", "winterLevelsActive", "houseBuildingLevelsActive",
                   "tileShiftingLevelsActive", "productName", "saveName", "achievementsActive",
                   "achievementsListButtonActive", "includeFallbackFonts", "includeTitleScreen",
                   "disableShortOptions", "showControlsOnFirstOpenLevel", "androidTVOnly",
                   "showEndingCutscene", "showTitleScreenFlickeringScreen", "end", "minLvlToUnlockWarp",
                   "levelBeforeFakeEnd", "levelAfterFakeEnd", "strawToUnlockWinter",
                   "strawToUnlockHousesPack", "strawToUnlockShiftingPack", "towerHiddenControls",
                   "towerPickedControls", "tutorialObjectGhost", "tooltipTitleSceen", "titleScreenBG",
                   "restartBtnUp", "restartBtnDown", "restartBtnBlock"}))
            return false;
        auto build = std::make_unique<AppBuild>();
        if (!b.contains("mainLevelList") || b["mainLevelList"].is_null())
            return Fail(w + ".mainLevelList", "is required");
        if (!Ref(b, w, "mainLevelList", cat_.lists, build->mainLevelList, "list")) return false;
        for (auto [key, field] : {std::pair{"winterLevelsActive", &build->winterLevelsActive},
                                  std::pair{"houseBuildingLevelsActive", &build->houseBuildingLevelsActive},
                                  std::pair{"tileShiftingLevelsActive", &build->tileShiftingLevelsActive},
                                  std::pair{"achievementsActive", &build->achievementsActive},
                                  std::pair{"achievementsListButtonActive", &build->achievementsListButtonActive},
                                  std::pair{"includeFallbackFonts", &build->includeFallbackFonts},
                                  std::pair{"includeTitleScreen", &build->includeTitleScreen},
                                  std::pair{"disableShortOptions", &build->disableShortOptions},
                                  std::pair{"showControlsOnFirstOpenLevel", &build->showControlsOnFirstOpenLevel},
                                  std::pair{"androidTVOnly", &build->androidTVOnly},
                                  std::pair{"showEndingCutscene", &build->showEndingCutscene},
                                  std::pair{"showTitleScreenFlickeringScreen", &build->showTitleScreenFlickeringScreen}})
            if (!Bool(b, w, key, *field)) return false;
        for (auto [key, field] : {std::pair{"productName", &build->productName},
                                  std::pair{"saveName", &build->saveName},
                                  std::pair{"towerHiddenControls", &build->towerHiddenControls},
                                  std::pair{"towerPickedControls", &build->towerPickedControls},
                                  std::pair{"tutorialObjectGhost", &build->tutorialObjectGhost},
                                  std::pair{"tooltipTitleSceen", &build->tooltipTitleSceen},
                                  std::pair{"titleScreenBG", &build->titleScreenBG},
                                  std::pair{"restartBtnUp", &build->restartBtnUp},
                                  std::pair{"restartBtnDown", &build->restartBtnDown},
                                  std::pair{"restartBtnBlock", &build->restartBtnBlock}})
            if (!String(b, w, key, *field)) return false;
        for (auto [key, field] : {std::pair{"end", &build->end},
                                  std::pair{"minLvlToUnlockWarp", &build->minLvlToUnlockWarp},
                                  std::pair{"levelBeforeFakeEnd", &build->levelBeforeFakeEnd},
                                  std::pair{"levelAfterFakeEnd", &build->levelAfterFakeEnd}})
            if (!Ref(b, w, key, cat_.levels, *field, "level")) return false;
        int winter = 9, houses = 10, shifting = 11;
        if (!Int(b, w, "strawToUnlockWinter", winter, 0, 1000000) ||
            !Int(b, w, "strawToUnlockHousesPack", houses, 0, 1000000) ||
            !Int(b, w, "strawToUnlockShiftingPack", shifting, 0, 1000000))
            return false;
        build->SetStrawToUnlock(winter, houses, shifting);
        cat_.build = std::move(build);
        return true;
    }

    bool ReadApp(const json& a) {
        const std::string w = "app";
        if (!Keys(a, w, {"winterLevelPack", "tileShiftingLevelPack", "houseBuildingLevelPack", "fakeEnd",
                         "final", "freeganinAchievementStrawberries"}))
            return false;
        auto app = std::make_shared<App>();
        app->currentBuild = cat_.build.get();
        if (!Ref(a, w, "winterLevelPack", cat_.lists, app->winterLevelPack, "list") ||
            !Ref(a, w, "tileShiftingLevelPack", cat_.lists, app->tileShiftingLevelPack, "list") ||
            !Ref(a, w, "houseBuildingLevelPack", cat_.lists, app->houseBuildingLevelPack, "list") ||
            !Ref(a, w, "fakeEnd", cat_.levels, app->fakeEnd, "level") ||
            !Ref(a, w, "final", cat_.levels, app->final, "level") ||
            !Int(a, w, "freeganinAchievementStrawberries", app->freeganinAchievementStrawberries, 0, 1000000))
            return false;
        app->RecreateList();
        cat_.app = std::move(app);
        return true;
    }

private:
    std::string file_;
    Catalogue& cat_;
};

// The catalogue lists every level of the game: far below this, and shallow.
const qv::JsonLimits kLimits{.maxBytes = 4 * 1024 * 1024, .maxDepth = 32};

} // namespace

std::unique_ptr<Catalogue> Catalogue::Read(const std::string& path, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a catalogue";
        return nullptr;
    }
    std::string text;
    if (!kLimits.ReadFile(path, text, error)) {
        error = path + ": " + error;
        return nullptr;
    }
    return Parse(text, path, error);
}

std::unique_ptr<Catalogue> Catalogue::Parse(const std::string& text, const std::string& name,
                                            std::string& error) {
    if (!kLimits.Check(text, error)) {
        error = name + ": (file): " + error;
        return nullptr;
    }
    auto cat = std::make_unique<Catalogue>();
    Reader r(name, *cat);
    json root;
    std::string why;
    bool ok = true;
    if (!qv::JsonText::Parse(text, root, why)) ok = r.Fail(why.substr(0, why.find(": ")), why.substr(why.find(": ") + 2));
    else if (!root.is_object()) ok = r.Fail("(file)", "must be a JSON object");
    else {
        for (auto it = root.begin(); ok && it != root.end(); ++it)
            if (it.key() != "format" && it.key() != "levels" && it.key() != "lists" &&
                it.key() != "build" && it.key() != "app")
                ok = r.Fail(it.key(), "unknown key");
        for (const char* key : {"format", "levels", "lists", "build"})
            if (ok && !root.contains(key)) ok = r.Fail(key, "is required");
        if (ok && (!root["format"].is_number_integer() || qv::WholeNumberOf(root["format"]) != 1))
            ok = r.Fail("format", "must be 1");
        ok = ok && r.ReadLevels(root["levels"]) && r.ReadLists(root["lists"]) && r.ReadBuild(root["build"]) &&
             r.ReadApp(root.contains("app") ? root["app"] : json::object());
    }
    if (!ok) {
        error = r.error;
        return nullptr;
    }
    return cat;
}

std::unique_ptr<Catalogue> Catalogue::Load(const std::string& path) {
    std::string error;
    auto cat = Read(path, error);
    if (!cat) {
        qv::Log::Error(error);
        return nullptr;
    }
    App::AddLoaded(cat->app);
    return cat;
}
