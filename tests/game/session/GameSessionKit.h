#pragma once

#include <memory>
#include <string>
#include <string_view>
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
    static std::string Campaign(const std::string& name = "") {
        return std::string(QUORVANE_TEST_DATA) + "/campaign" + (name.empty() ? "" : "/" + name);
    }

    // Opens `scene` of the game's catalogue, or of the test campaign with `campaign` set; or,
    // with `levelFile`, that file beside the game's catalogue.
    explicit GameSession(const std::string& scene, bool campaign = false, const std::string& levelFile = "") {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        if (levelFile.empty()) options.scene = scene;
        else options.levelFile = levelFile;
        options.dataDir = temp_.path();
        if (campaign) {
            options.catalogue = Campaign("catalogue.json");
            options.levelDirs = {Campaign("levels")};
        }
        sim_ = std::make_unique<Simulator>(options);
        std::string error;
        opened_ = sim_->Open(error);
        EXPECT_TRUE(opened_) << error;
    }

    bool opened() const { return opened_; }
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
