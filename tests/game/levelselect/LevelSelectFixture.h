/*
 * Sets up the level select for tests without a window: a quiet engine stepped by a headless
 * runner, a made-up level catalogue, and helpers to read and click the buttons. SetUp builds the
 * engine, the catalogue and an inactive controller, but neither store nor menus, so a test can
 * choose its save first. It then calls MakeStore, usually with a Record, followed by MakeMenus.
 * Scene and pack loading are replaced by callbacks that write to loadedScenes and packClicks,
 * which is where tests look for the effect of a click.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/GameContent.h"
#include "game/content/App.h"
#include "game/content/AppBuild.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/level/GameManager.h"
#include "game/level/LevelPackButtonScript.h"
#include "game/level/LevelSelectMenu.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SaveControl.h"
#include "tests/support/TempFolder.h"

// Calls the three close-on-click checks every frame, as the level controller's frame loop does.
class MenuFrameLoop : public qv::Component {
public:
    // The instance is looked up anew each frame, since frames may also run while no menus exist.
    // The controller sits on an inactive object, so these checks are made from here.
    void Update() override {
        if (LevelSelectMenu* menu = LevelSelectMenu::instance.get()) {
            menu->CheckHideOptions();
            menu->CheckHideLevels();
            menu->CheckHideMenu();
        }
    }
};

// The game's menus template over a test catalogue: 78 main levels (0 to 77, so the last page
// holds 72 to 77) with strawberries on 1, 5, 20 and 74, warp entrances on 2 and 19, and a
// winter pack of three levels opening at 9 strawberries. A level controller on an inactive
// object stands in for the real one; a progress store in a temporary folder holds what the
// test fills in.
class LevelSelectTest : public ::testing::Test {
protected:
    // With 18 levels to a page, four full pages take 72 and the fifth holds the remaining six.
    static constexpr int LEVELS = 78;

    void SetUp() override {
        ASSERT_FALSE(folder.empty()) << "no temporary folder";
        engine = qv::test::MakeQuietEngine();
        // Points the engine at the temporary folder before any store exists.
        engine->application.persistentDataPath = folder;
        qv::Screen::SetSize(1280, 720);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
        engine->System<qv::ContentLibrary>().SetFolders({QUORVANE_ASSETS});
        runner = std::make_unique<qv::HeadlessRunner>(*engine);

        // These are static and outlast a test, so each test starts by setting them afresh.
        GameManager::levelSelectPage = 0;
        GameManager::IS_PLENAR = true;
        GameManager::languageChosen = 0;
        GameManager::strawberryGot = GameManager::warpGot = GameManager::easterGot = 0;

        MakeCatalogue();

        qv::GameObject* camera = qv::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<qv::Camera>();
        qv::GameObject::Create("EventSystem")->AddComponent<qv::EventSystem>();

        qv::GameObject* controller = qv::GameObject::Create("GameManager");
        // Switched off before the component is added, so GameManager never belongs to an active
        // object. That is why instance is assigned by hand below.
        controller->SetActive(false);
        gm = controller->AddComponent<GameManager>();
        GameManager::instance = gm;
        gm->currentLvlPack = App::LevelPack::UNDEFINED;
        gm->currentSpecialLvl = -1;
        gm->timeOnLevel = 1;
        qv::GameObject::Create("FrameLoop")->AddComponent<MenuFrameLoop>();
    }

    // The engine goes first, taking the scene with it, and then app, which refers to build and
    // winterList. Those are members and are destroyed only after this returns.
    void TearDown() override {
        GameManager::instance.reset();
        engine.reset();
        app.reset();
        GameManager::levelSelectPage = 0;
        GameManager::IS_PLENAR = true;
    }

    void MakeCatalogue() {
        std::vector<LevelData*> main;
        for (int n = 0; n < LEVELS; ++n) {
            LevelData* level = AddLevel(n, "LVL" + std::to_string(n));
            // These numbers must agree with the ones Record marks as present, or save and
            // catalogue would contradict each other.
            level->HasStrawberry = n == 1 || n == 5 || n == 20 || n == 74;
            level->HasWarp = n == 2 || n == 19;
            main.push_back(level);
        }
        mainList = std::make_unique<LevelList>(main);
        std::vector<LevelData*> winter;
        // Pack levels number from 0 again, so they share levelNum with main levels and differ by
        // scene name.
        for (int n = 0; n < 3; ++n) winter.push_back(AddLevel(n, "WINTER" + std::to_string(n)));
        winterList = std::make_unique<LevelList>(winter);
        build.mainLevelList = mainList.get();
        build.winterLevelsActive = true;
        build.saveName = "qvtest-";
        build.SetStrawToUnlock(9, 10, 11);
        app = std::make_shared<App>();
        app->currentBuild = &build;
        app->winterLevelPack = winterList.get();
        // The number 200 lies outside 0 to 77 and the level is in neither list, so it can't be
        // reached as an ordinary button.
        app->final = AddLevel(200, "FINAL");
        App::AddLoaded(app);
    }

    // The levels vector owns each level through a unique_ptr, so the returned pointer stays valid
    // as the vector grows. Main levels are added first, which makes levels[n] main level n.
    LevelData* AddLevel(int num, const std::string& scene) {
        auto level = std::make_unique<LevelData>();
        level->levelNum = num;
        level->SetSceneName(scene);
        levels.push_back(std::move(level));
        return levels.back().get();
    }

    // The progress store holding `data`.
    SaveControl* MakeStore(const PlayerData& data) {
        qv::GameObject* object = qv::GameObject::Create("SaveControl");
        // Kept inactive until app and the save version are set, so the store becomes active fully
        // configured. The record is handed over after Load, which makes it the last data applied.
        object->SetActive(false);
        store = object->AddComponent<SaveControl>();
        store->app = app.get();
        store->SetSaveVersion("v1");
        object->SetActive(true);
        store->Load();
        store->ProcessPlayerData(data);
        return store;
    }

    // A record with the levels 0 .. won - 1 won, and the listed strawberries and warps taken.
    static PlayerData Record(int won, std::vector<int> strawberries = {}, std::vector<int> warps = {}) {
        PlayerData data;
        // Here -1 means not won and 1 stands for a win. won must not exceed LEVEL_SLOTS, the
        // length of the list.
        data.towersUsedToWin.assign(SaveControl::LEVEL_SLOTS, -1);
        for (int i = 0; i < won; ++i) data.towersUsedToWin[static_cast<size_t>(i)] = 1;
        // In these lists -1 means the level has none, 0 that it is still to be found and 1 that it
        // is taken. The order matters, as the taken ones overwrite the zeros: Record(3, {1, 5})
        // leaves 1 at levels 1 and 5, and 0 at 20 and 74.
        std::vector<int32_t> straw(SaveControl::LEVEL_SLOTS, -1), warp(SaveControl::LEVEL_SLOTS, -1);
        for (int n : {1, 5, 20, 74}) straw[static_cast<size_t>(n)] = 0;
        for (int n : {2, 19}) warp[static_cast<size_t>(n)] = 0;
        for (int n : strawberries) straw[static_cast<size_t>(n)] = 1;
        for (int n : warps) warp[static_cast<size_t>(n)] = 1;
        data.strawberryGot = straw;
        data.warpGot = warp;
        return data;
    }

    // The menus from the game's template, awake and started.
    LevelSelectMenu* MakeMenus() {
        root = engine->System<qv::ContentLibrary>().Instantiate("menus/level_menus");
        // An ASSERT needs a function returning void, so a failed load is reported here and left by
        // the plain return below.
        EXPECT_NE(root, nullptr);
        if (!root) return nullptr;
        menu = root->GetComponent<LevelSelectMenu>();
        menu->sceneLoader = [this](const std::string& scene) { loadedScenes.push_back(scene); };
        menu->packLevelLoader = [this](App::LevelPack pack, int32_t which) {
            packClicks.push_back({pack, which});
        };
        // One frame lets the new menus start before a test reads them.
        runner->Step();
        return menu;
    }

    // Opens the level select and lets the slide finish.
    void OpenLevels() {
        menu->ShowLevels();
        // Clicks aim at a button's place on screen, so the buttons must have stopped moving.
        runner->RunFor(0.4);
    }

    // Takes the position on the page, not the level number.
    qv::GameObject* Button(size_t i) const { return menu->lvlBtns[i].get(); }
    // A missing object, image or sprite gives an empty name, so a comparison fails with a readable
    // message instead of crashing.
    std::string SpriteOf(const qv::GameObject* object) const {
        auto* image = object ? object->GetComponent<qv::UiImage>() : nullptr;
        return image && image->sprite() ? image->sprite()->name : "";
    }
    // An object without a Button counts as not interactable, but the object itself must exist.
    bool Interactable(const qv::GameObject* object) const {
        auto* button = object->GetComponent<qv::Button>();
        return button && button->interactable();
    }
    std::string TextOf(const qv::Ref<qv::GameObject>& object) const {
        auto* text = object ? object->GetComponent<qv::Text>() : nullptr;
        return text ? text->text() : "";
    }

    // Turns the rectangle from canvas units into screen pixels, the units of the injected mouse.
    // The object must sit under a Canvas.
    qv::Vec2 ScreenCenterOf(const qv::GameObject& object) const {
        auto* canvas = object.GetComponentInParent<qv::Canvas>();
        return canvas->CanvasToScreen(qv::CanvasRectOf(object), qv::CurrentScreenSize()).center();
    }
    // A left click at a screen point: down in one frame, up in the next.
    void ClickAt(qv::Vec2 point) {
        auto& input = qv::Input::Current();
        // The pointer is moved before the press, so the press lands on the target. Each of the two
        // steps also runs MenuFrameLoop, as a real frame would.
        input.InjectMouseMove(point.x, point.y);
        input.InjectMouseButtonDown();
        runner->Step();
        input.InjectMouseButtonUp();
        runner->Step();
    }
    void Click(const qv::GameObject& object) { ClickAt(ScreenCenterOf(object)); }

    struct PackClick {
        App::LevelPack pack;
        int32_t which;
    };

    qv::test::TempFolder temp{"qv-levelselect"}; // removed after TearDown, once the engine is gone
    // Has to stay below temp, as members are initialised in the order they are declared.
    const std::string folder = temp.path();       // the engine's persistent folder
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    std::vector<std::unique_ptr<LevelData>> levels;
    std::unique_ptr<LevelList> mainList, winterList;
    AppBuild build;
    std::shared_ptr<App> app;
    // This and the next three pointers own nothing: the objects live in the engine's scene. A test
    // that destroys root and the store must make new ones before using the helpers again.
    GameManager* gm = nullptr;
    SaveControl* store = nullptr;
    qv::GameObject* root = nullptr;
    LevelSelectMenu* menu = nullptr;
    // Grows over the whole test, with the latest load at the back.
    std::vector<std::string> loadedScenes;
    std::vector<PackClick> packClicks;
};
