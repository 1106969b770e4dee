#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PersistentFolder.h"
#include "game/content/App.h"
#include "game/content/AppBuild.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/progress/PlayerData.h"
#include "game/progress/SaveControl.h"
#include "tests/support/TempFolder.h"

// A fresh engine whose persistent folder is a new temporary folder, and a small catalogue:
// six main levels, strawberries on 1 and 4, a warp entrance on 2 (to warp level 50) and the
// easter-egg piece on 3.
class ProgressTest : public ::testing::Test {
protected:
    static constexpr const char* SAVE_FILE = "qvtest-v1.dat";

    void SetUp() override {
        ASSERT_FALSE(folder.empty()) << "no temporary folder";

        engine = qv::test::MakeQuietEngine();
        engine->application.persistentDataPath = folder;
        log = qv::test::CaptureLog(*engine);

        std::vector<LevelData*> mainLevels;
        for (int n = 0; n < 6; ++n) {
            LevelData* level = AddLevel(n, "LVL" + std::to_string(n));
            level->HasStrawberry = n == 1 || n == 4;
            level->HasWarp = n == 2;
            level->HasEaster = n == 3;
            mainLevels.push_back(level);
        }
        LevelData* warp = AddLevel(50, "WARP50");
        warp->isWarpLevel = true;
        mainLevels[2]->warpLevel = warp;
        mainLevels.push_back(warp);
        mainList = std::make_unique<LevelList>(mainLevels);
        build.mainLevelList = mainList.get();
        build.saveName = "qvtest-";
        app.currentBuild = &build;
        SaveControl::cloudSaveHandOff = nullptr;
    }

    void TearDown() override {
        SaveControl::cloudSaveHandOff = nullptr;
        engine.reset();
    }

    LevelData* AddLevel(int num, const std::string& scene) {
        auto level = std::make_unique<LevelData>();
        level->levelNum = num;
        level->SetSceneName(scene);
        levels.push_back(std::move(level));
        return levels.back().get();
    }

    // A store on its own object, set up as the scene would: catalogue and version first, then
    // the object becomes active and the store initialises.
    SaveControl* MakeStore(std::shared_ptr<qv::FileSystem> files = nullptr) {
        qv::GameObject* object = qv::GameObject::Create("SaveControl");
        object->SetActive(false);
        SaveControl* store = object->AddComponent<SaveControl>();
        store->app = &app;
        store->SetSaveVersion("v1");
        if (files) store->SetPersistentFolder(qv::PersistentFolder(folder, files));
        object->SetActive(true);
        return store;
    }

    // Ends the store as the end of a run would, so the next MakeStore starts from scratch.
    void DropStore(SaveControl* store) { qv::Object::DestroyImmediate(&store->gameObject()); }

    // A store freshly made, as the next run would see the save file.
    PlayerData Reloaded(SaveControl*& store) {
        DropStore(store);
        store = MakeStore();
        store->Load();
        return store->GetPlayerData();
    }

    std::string PathOf(const std::string& name) const { return folder + "/" + name; }

    std::vector<std::string> FileNames() const { return temp.FileNames(); }

    std::vector<uint8_t> ReadBytes(const std::string& name) const {
        return qv::test::TempFolder::ReadBytes(PathOf(name));
    }

    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        qv::test::TempFolder::WriteBytes(PathOf(name), bytes);
    }

    // A record with the first `won` main levels won and nothing else.
    static PlayerData WonRecord(int won, size_t length = SaveControl::LEVEL_SLOTS) {
        PlayerData data;
        data.towersUsedToWin.assign(length, -1);
        for (int i = 0; i < won; ++i) data.towersUsedToWin[static_cast<size_t>(i)] = 1;
        return data;
    }

    size_t LogCount(const std::string& text) const {
        return static_cast<size_t>(std::count_if(log->lines.begin(), log->lines.end(),
                                                 [&](const qv::LogLine& line) {
                                                     return line.text.find(text) != std::string::npos;
                                                 }));
    }

    qv::test::TempFolder temp{"qv-progress"}; // removed after TearDown, once the engine is gone
    const std::string folder = temp.path();    // the engine's persistent folder
    std::unique_ptr<qv::Engine> engine;
    qv::CaptureSink* log = nullptr;
    std::vector<std::unique_ptr<LevelData>> levels;
    std::unique_ptr<LevelList> mainList;
    AppBuild build;
    App app;
};
