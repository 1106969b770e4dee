#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "game/board/HouseScript.h"
#include "game/board/Tileset.h"
#include "game/board/WarpSwitch.h"
#include "game/content/Catalogue.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"
#include "game/level/LevelSelectMenu.h"
#include "game/platform/RecordingRatingDialog.h"
#include "engine/storage/PersistentFolder.h"
#include "game/progress/SaveControl.h"
#include "game/progress/SaveFile.h"
#include "game/sim/LevelSceneSource.h"
#include "tests/support/TempFolder.h"

// A fresh engine with its own temporary persistent folder, the small campaign of
// tests/data/campaign (main levels C0 .. C4 with a strawberry and an intermission on C1, a warp
// from C2 to the warp level CW3 with number 3, a second intermission on C3, the level before the
// last, and a winter pack W0, W1 opened by one
// strawberry), a progress store, the level controller with its completion, the win pieces it
// shows, and a level select holding the trophy.
class CompletionTest : public ::testing::Test {
public:
    struct TintCall {
        bool fadeIn;
        float delay;
        double at;
    };

    void SetUp() override {
        ASSERT_FALSE(folder.empty()) << "no temporary folder";

        engine = qv::test::MakeQuietEngine();
        engine->application.persistentDataPath = folder;
        log = qv::test::CaptureLog(*engine);
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS, qv::AudioOutput::Silent));

        std::string error;
        catalogue = Catalogue::Read(Data("catalogue.json"), error);
        ASSERT_TRUE(catalogue) << error;
        App::AddLoaded(catalogue->app);
        app = catalogue->app.get();

        LevelSceneSource source;
        source.folders.emplace_back(Data("levels"));
        source.Install(*engine);
        engine->scenes.RegisterScene("END", [](qv::Scene&) {
            qv::GameObject::Create("EndScreen");
            return true;
        });

        qv::GameObject* cam = Persistent("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<qv::Camera>();

        qv::GameObject* storeObject = Persistent("SaveControl");
        storeObject->SetActive(false);
        store = storeObject->AddComponent<SaveControl>();
        store->SetSaveVersion("t");
        storeObject->SetActive(true);

        qv::GameObject* menusObject = Persistent("Menus");
        menus = menusObject->AddComponent<LevelSelectMenu>();
        menus->levelSelect = Child(menusObject, "LevelSelect", false);
        menus->trophy = Child(menusObject, "Trophy", false);
        menus->trophyNotWon = Child(menusObject, "TrophyNotWon", true);

        qv::GameObject* gmObject = Persistent("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        completion = gmObject->AddComponent<LevelCompletion>();
        dialog = std::make_shared<RecordingRatingDialog>();
        completion->ratingDialog = dialog;
        completion->whiteTint = [this](bool fadeIn, float delay) { tints.push_back({fadeIn, delay, Now()}); };
        gm->changePageLeft = Child(gmObject, "ChangePageLeft", true);
        for (size_t i = 0; i < gm->intermission.size(); ++i) {
            qv::GameObject* picture = Child(gmObject, "Intermission" + std::to_string(i), false);
            picture->AddComponent<qv::SpriteRenderer>();
            gm->intermission[i] = picture;
        }
        qv::GameObject* count = Child(gmObject, "StrawberriesFinal", false);
        count->AddComponent<qv::Text>();
        gm->textStrawberriesFinal = count;
        Frame();
    }

    void TearDown() override {
        runner.reset();
        engine.reset();
    }

    static std::string Data(const std::string& name) {
        return std::string(QUORVANE_TEST_DATA) + "/campaign/" + name;
    }

    static qv::GameObject* Persistent(const std::string& name) {
        qv::GameObject* o = qv::GameObject::Create(name);
        qv::Object::DontDestroyOnLoad(o);
        return o;
    }
    static qv::GameObject* Child(qv::GameObject* parent, const std::string& name, bool active) {
        qv::GameObject* o = qv::GameObject::Create(name, parent);
        o->SetActive(active);
        return o;
    }

    // Opens a main level as the level select does.
    void OpenMain(const std::string& scene) {
        gm->currentLvlPack = App::LevelPack::UNDEFINED;
        gm->currentSpecialLvl = -1;
        gm->warpzone = false;
        Load(scene);
    }
    void Load(const std::string& scene) {
        engine->scenes.LoadScene(scene);
        Frame();
        ASSERT_EQ(Scene(), scene);
        Frame();
    }

    // Every house of the level (not the warp switches) takes the unit it needs; the next frame
    // is the first won one. Returns that frame's time.
    double Win() {
        for (qv::GameObject* o : qv::GameObject::FindGameObjectsWithTag("House")) {
            if (o->GetComponent<WarpSwitch>()) continue;
            if (auto* house = o->GetComponent<HouseScript>())
                for (int need : house->requiredResources) house->UpdateResources(need);
        }
        const bool won = runner->RunUntil([&] { return gm->tintShown; }, 2.0);
        EXPECT_TRUE(won) << "the level is never seen won";
        return Now();
    }

    // Frames until the active scene is no longer `scene`; the time of the change, or -1.
    double RunUntilSceneLeaves(const std::string& scene, double maxSeconds) {
        if (!runner->RunUntil([&] { return Scene() != scene; }, maxSeconds)) return -1;
        return Now();
    }

    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }
    double Now() const { return engine->time.time; }
    std::string Scene() { return engine->scenes.GetActiveScene().name(); }

    size_t LogCount(const std::string& text) const {
        return static_cast<size_t>(std::count_if(log->lines.begin(), log->lines.end(), [&](const qv::LogLine& l) {
            return l.text.find(text) != std::string::npos;
        }));
    }

    // The save file as the next run reads it.
    PlayerData Saved() {
        PlayerData data;
        std::string error;
        SaveFile file(qv::PersistentFolder(folder), store->SaveFileName());
        EXPECT_TRUE(file.Read(data, error)) << error;
        return data;
    }

    qv::test::TempFolder temp{"qv-completion"}; // removed after TearDown, once the engine is gone
    const std::string folder = temp.path();      // the engine's persistent folder
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    qv::CaptureSink* log = nullptr;
    std::unique_ptr<Catalogue> catalogue;
    App* app = nullptr;
    SaveControl* store = nullptr;
    LevelSelectMenu* menus = nullptr;
    GameManager* gm = nullptr;
    LevelCompletion* completion = nullptr;
    std::shared_ptr<RecordingRatingDialog> dialog;
    std::vector<TintCall> tints;
};
