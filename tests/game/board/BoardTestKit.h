#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/board/LevelFile.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

// A fresh engine with a level controller, and levels loaded from files or text as scenes.
class BoardTest : public ::testing::Test {
public:
    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        log = static_cast<qv::CaptureSink*>(
            engine->log.AddSink(std::make_unique<qv::CaptureSink>()));
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
        std::string error;
        ASSERT_TRUE(BoardTemplates::Load(engine->System<qv::ContentLibrary>(), templates, error)) << error;
        if (withController) {
            qv::GameObject* o = qv::GameObject::Create("GameManager");
            qv::Object::DontDestroyOnLoad(o);
            gm = o->AddComponent<GameManager>();
            templates.ApplyTo(*gm);
        }
    }
    void TearDown() override {
        runner.reset();
        engine.reset();
    }

    static std::string Fixture(const std::string& name) {
        return std::string(QUORVANE_TEST_DATA) + "/levels/" + name;
    }

    // Loads a level scene from a fixture file and runs its first frame.
    bool LoadFile(const std::string& name) {
        std::string path = Fixture(name);
        engine->scenes.RegisterScene(name, [path, this](qv::Scene&) {
            return LevelBuilder::Load(path, templates);
        });
        return Enter(name);
    }
    // The same from JSON text.
    bool LoadText(const std::string& text) {
        std::string error;
        std::optional<LevelFile> level = LevelFile::Parse(text, "test.json", error);
        if (!level) {
            lastError = error;
            return false;
        }
        LevelFile copy = *level;
        engine->scenes.RegisterScene(copy.scene, [copy, this](qv::Scene&) {
            return LevelBuilder::Build(copy, templates, lastError) != nullptr;
        });
        return Enter(copy.scene);
    }

    Tileset* Board() {
        qv::GameObject* o = qv::GameObject::FindWithTag("Tileset");
        return o ? o->GetComponent<Tileset>() : nullptr;
    }
    Tile* At(int x, int y) { return Board()->GetTileAt(x, y, false); }
    // Puts a copy of a shared tower template on the tile, as the level controller does.
    float Place(int type, int x, int y) {
        qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[static_cast<size_t>(type)]);
        return At(x, y)->Build(*tower);
    }
    void Run(double seconds) { runner->RunFor(seconds); }
    // Runs frames until the clock reaches `t` seconds after `from`, without piling up the
    // part-frames of several short runs.
    void RunTo(double from, double t) {
        while (engine->time.time + 1e-9 < from + t) runner->StepFrame(qv::HeadlessRunner::kFrameStep);
    }
    // Lets the level's set-up finish and its first silent second pass.
    void Settle() { Run(1.2); }

    bool withController = true;
    // The game's own template files, read into this test's engine.
    BoardTemplates templates;
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    qv::CaptureSink* log = nullptr;
    GameManager* gm = nullptr;
    std::string lastError;

private:
    bool Enter(const std::string& scene) {
        if (!engine->scenes.LoadSceneNow(scene)) return false;
        if (gm) gm->TakeLevelSettings();
        runner->StepFrame(qv::HeadlessRunner::kFrameStep);
        return true;
    }
};

// A level text: resources rows top first, pieces as JSON, and extra settings.
inline std::string LevelText(const std::string& rows, const std::string& pieces = "",
                             const std::string& settings = "", const std::string& extra = "") {
    return R"({"format": 1, "scene": "T", "settings": {)" + settings + R"(}, "resources": [)" +
           rows + R"(], "pieces": [)" + pieces + "]" + extra + "}";
}
