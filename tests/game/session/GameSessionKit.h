#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/progress/SaveControl.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "tests/support/TempFolder.h"

// The whole game as a player meets it, in this process: the game scene of assets/scenes with
// its menus, the real catalogue (or the test campaign's) and a level chosen as the level select
// chooses one, driven by the pointer through the simulator. Progress lives in a temporary
// folder of the session.
class GameSession {
public:
    // What to open: a scene of the catalogue (the game's own unless `catalogue` names another),
    // or a level file beside the game's catalogue.
    struct Opening {
        std::string scene = {};
        std::string levelFile = {};
        std::string catalogue = {};
        std::vector<std::string> levelDirs = {};
        // Files written to the data folder before the game starts: name and text.
        std::vector<std::pair<std::string, std::string>> dataFiles = {};
    };
    // A scene of the test campaign (tests/data/campaign).
    static Opening InCampaign(const std::string& scene) {
        const std::string campaign = std::string(QUORVANE_TEST_DATA) + "/campaign";
        return {.scene = scene, .catalogue = campaign + "/catalogue.json", .levelDirs = {campaign + "/levels"}};
    }

    explicit GameSession(const Opening& opening) {
        for (const auto& [name, text] : opening.dataFiles) std::ofstream(temp_.path() + "/" + name) << text;
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.scene = opening.scene;
        options.levelFile = opening.levelFile;
        options.catalogue = opening.catalogue;
        options.levelDirs = opening.levelDirs;
        options.dataDir = temp_.path();
        options.log = true;
        options.pointer = true; // towers are dragged from the tower button, as a hand does
        sim_ = std::make_unique<Simulator>(options);
        std::string error;
        opened_ = sim_->Open(error);
        EXPECT_TRUE(opened_) << error;
    }

    bool opened() const { return opened_; }
    // The data folder the game reads and writes.
    const std::string& dataDir() const { return temp_.path(); }
    Simulator& sim() { return *sim_; }
    qv::Engine& engine() { return sim_->engine(); }
    GameManager& gm() { return *GameManager::instance; }
    LevelSelectMenu& menus() { return *LevelSelectMenu::instance; }
    SaveControl& store() { return *SaveControl::instance; }
    std::string Scene() { return engine().scenes.GetActiveScene().name(); }

    // Actions in the `quorvane sim` syntax, each played and settled.
    void Play(const std::string& actions) {
        std::string error;
        auto list = SimAction::ParseList(actions, error);
        ASSERT_TRUE(list) << error;
        for (const SimAction& action : *list) sim_->Perform(action);
    }
    void Wait(double seconds) { sim_->RunFor(seconds); }

    // An object of the game scene's menus by its path below "LevelMenus" (inactive ones too).
    qv::GameObject* Menu(std::string_view path) {
        qv::GameObject* root = qv::GameObject::Find("LevelMenus");
        qv::GameObject* found = root ? root->FindChild(path) : nullptr;
        EXPECT_TRUE(found) << "no menu object " << path;
        return found;
    }
    qv::GameObject* LevelSelectChild(std::string_view path) {
        return Menu("LevelSelectCanvas/LevelSelect/" + std::string(path));
    }

    // The lines logged since the level opened that hold `text`.
    size_t LoggedCount(const std::string& text) {
        size_t n = 0;
        const Simulator::Json state = sim_->State("");
        for (const auto& line : state["log"]) n += line.get<std::string>().find(text) != std::string::npos;
        return n;
    }
    bool Logged(const std::string& text) { return LoggedCount(text) > 0; }

    // The live objects whose name starts with `name`.
    static size_t Count(std::string_view name) {
        size_t n = 0;
        for (qv::GameObject* o : qv::GameObject::AllInSceneOrder(false)) n += o->name.starts_with(name) ? 1 : 0;
        return n;
    }

    // The pointer pressed and let go on the object, then the menus' slides run out.
    void Click(qv::GameObject* object) {
        ASSERT_TRUE(object);
        sim_->ClickOn(*object);
        Wait(0.4);
    }
    // The side menu's level-select button, as a player opens the level select.
    void OpenLevelSelect() {
        Click(Menu("MenuButton"));
        Click(Menu("MenuBtnHolder/LevelsButton"));
        ASSERT_TRUE(menus().LevelsShown());
    }

private:
    qv::test::TempFolder temp_{"qv-session"};
    std::unique_ptr<Simulator> sim_;
    bool opened_ = false;
};
