#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/SimRun.h"

namespace {

namespace fs = simrun::fs;

// The whole shipped catalogue: every level solved on the board model and won in the scene.
TEST(ValidateCommandTest, TheShippedCatalogueHolds) {
    simrun::Result r = simrun::Quorvane("validate", {});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("LVL9: 2 towers, 9 states, shortest 2, winning first moves 1: ok\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("levels solved and won in the game scene"), std::string::npos) << r.out;
}

// A campaign of one's own where every way a level can fail appears once beside one good level.
TEST(ValidateCommandTest, NamesEveryLevelThatFails) {
    fs::path folder = simrun::Scratch("validate");
    fs::create_directories(folder / "levels");
    auto level = [&](const std::string& scene, const std::string& resources, const std::string& pieces) {
        std::ofstream(folder / "levels" / (scene + ".json"))
            << R"({"format": 1, "scene": ")" << scene << R"(", "settings": {"towers": [0]}, "resources": [)"
            << resources << R"(], "pieces": )" << pieces << "}";
    };
    const std::string plain = R"(". . . . .", ". . . . .", ". . E . .", ". . . . .")";
    level("Good", plain, R"([{"kind": "house", "at": [1, 1], "needs": [1]}])");
    level("NoWin", plain, R"([{"kind": "house", "at": [4, 3], "needs": [1]}])");
    level("NoHouse", plain, "[]");
    // Two levels whose stored solutions were right before an edit: Moved's energy field was on
    // (3, 1) and is on (2, 1) now, and Shortened now wins in one placement where two were kept.
    level("Moved", plain, R"([{"kind": "house", "at": [1, 1], "needs": [1]}])");
    level("Shortened", plain, R"([{"kind": "house", "at": [1, 1], "needs": [1]}])");
    fs::create_directories(folder / "solutions");
    std::ofstream(folder / "solutions" / "Moved.json") << R"({"format": 1, "actions": "place 3 1"})";
    std::ofstream(folder / "solutions" / "Shortened.json") << R"({"format": 1, "actions": "place 2 1; place 1 1"})";
    std::ofstream(folder / "solutions" / "Good.json") << R"({"format": 1, "actions": "place 2 1"})";
    // The house stands on an energy field, so it is powered as the level opens.
    level("WonAtOnce", R"(". . . . .", ". . . . .", ". E E . .", ". . . . .")",
          R"([{"kind": "house", "at": [1, 1], "needs": [1]}])");
    // Two final levels: Sealed's final switch stands where no power reaches, so it has no secret
    // ending; Detour's is lit by the winning arc, and the way to it kept beside it is refused.
    auto finalLevel = [&](const std::string& scene, const std::string& at) {
        std::ofstream(folder / "levels" / (scene + ".json"))
            << R"({"format": 1, "scene": ")" << scene << R"(", "settings": {"towers": [0]}, "resources": [)" << plain
            << R"(], "pieces": [{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "finalSwitch", "at": )" << at
            << R"(}], "finalLevel": {"statues": [[-2, 2.3], [-1, 2.3], [1, 2.3], [2, 2.3]]}})";
    };
    finalLevel("Sealed", "[4, 3]");
    finalLevel("Detour", "[3, 1]");
    std::ofstream(folder / "solutions" / "Detour-secret.json") << R"({"format": 1, "actions": "place 0 0"})";
    std::ofstream(folder / "catalogue.json") << R"({"format": 1,
      "levels": {"Good": {"levelNum": 0, "sceneName": "Good"}, "NoWin": {"levelNum": 1, "sceneName": "NoWin"},
                 "NoHouse": {"levelNum": 2, "sceneName": "NoHouse"}, "WonAtOnce": {"levelNum": 3, "sceneName": "WonAtOnce"},
                 "Lost": {"levelNum": 4, "sceneName": "Lost"}, "Moved": {"levelNum": 5, "sceneName": "Moved"},
                 "Shortened": {"levelNum": 6, "sceneName": "Shortened"}, "Sealed": {"levelNum": 7, "sceneName": "Sealed"},
                 "Detour": {"levelNum": 8, "sceneName": "Detour"}},
      "lists": {"main": ["Good", "NoWin", "NoHouse", "WonAtOnce", "Lost", "Moved", "Shortened", "Sealed", "Detour"]},
      "build": {"mainLevelList": "main"}, "app": {}})";
    simrun::Result r = simrun::Quorvane(
        "validate", {"--catalogue", (folder / "catalogue.json").string(), "--levels", (folder / "levels").string()});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("Good: 1 towers, 2 states, shortest 1, winning first moves 1: ok"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NoWin: 1 towers, 2 states: FAILS: has no solution"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NoHouse: FAILS: has no house to power"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("WonAtOnce: FAILS: is won before any move"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Lost: FAILS: its scene 'Lost' is neither a level file nor a scene of the game"),
              std::string::npos)
        << r.out;
    const std::string solutions = (folder / "solutions").string();
    EXPECT_NE(r.out.find("Moved: 1 towers, 2 states, shortest 1, winning first moves 1: FAILS: its stored solution " + solutions + "/Moved.json no longer wins: placement 1 (place 3 1) is refused"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Shortened: 1 towers, 2 states, shortest 1, winning first moves 1: FAILS: its stored solution " +
                         solutions + "/Shortened.json is won after 1 of its 2 placements"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Sealed: 1 towers, 2 states, shortest 1, winning first moves 1: FAILS: has no way to its secret ending"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Detour: 1 towers, 2 states, shortest 1, winning first moves 1, secret ending in 1: FAILS: its stored way "
                         "to the secret ending " + solutions + "/Detour-secret.json no longer reaches the secret ending: "
                         "placement 1 (place 0 0) is refused"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("validate: 8 of 9 entries fail: Detour Lost Moved NoHouse NoWin Sealed Shortened WonAtOnce"),
              std::string::npos)
        << r.out;
    // Searched on three threads, the report is the same, line for line.
    simrun::Result threaded = simrun::Quorvane("validate", {"--catalogue", (folder / "catalogue.json").string(), "--levels",
                                                            (folder / "levels").string(), "--jobs", "3"});
    EXPECT_EQ(threaded.status, 1);
    EXPECT_EQ(threaded.out, r.out);
    fs::remove_all(folder);
}

} // namespace
