/*
 * Boots the game without a window, so that a test can walk it from the title screen into a level.
 * SetUp builds the engine, the log capture and the runner, then prepares content and start-up
 * data; the title screen opens only when a test calls OpenTitle. From there the helpers press keys
 * and advance the runner's clock, and the test reads back the active scene, the captured log lines
 * and the names of the loaded scenes.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/GameContent.h"
#include "game/GameStart.h"
#include "game/content/Catalogue.h"
#include "game/level/GameManager.h"
#include "game/platform/AndroidTvChecker.h"
#include "game/progress/SaveControl.h"
#include "tests/support/QuietEngine.h"
#include "tests/support/TempFolder.h"

// The game as a player starts it, headless: the real catalogue, scenes and level files, a fresh
// persistent folder, the title screen opened first.
class StartUpTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_FALSE(folder.empty());
        engine = qv::test::MakeQuietEngine();
        engine->application.persistentDataPath = folder;
        log = qv::test::CaptureLog(*engine);
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS, qv::AudioOutput::Silent));
        GameStart::Options options;
        options.assets = QUORVANE_ASSETS;
        std::string level, error;
        ASSERT_TRUE(GameStart::Prepare(*engine, options, catalogue, level, error)) << error;
        // Added after GameStart::Prepare, so a scene loaded during that call would not be
        // recorded. The handler captures the fixture, and TearDown destroys the engine while
        // `loaded` still exists.
        loads = engine->scenes.sceneLoaded.Add([this](qv::Scene& scene, qv::LoadSceneMode) { loaded.push_back(scene.name()); });
    }
    void TearDown() override {
        // The runner was built on a reference to the engine, so it goes first.
        runner.reset();
        engine.reset();
        AndroidTvChecker::Reset();
    }

    void OpenTitle() {
        std::string error;
        ASSERT_TRUE(GameStart::OpenTitle(*engine, error)) << error;
        Frame();
    }
    // The levels before `level` won and saved, as the store keeps them.
    void WinLevelsBefore(int level) {
        // Needs OpenTitle first, as the assertion's message says. WinLevelsBefore(3) then marks
        // levels 0, 1 and 2; 0 marks none but still saves.
        SaveControl* store = SaveControl::instance.get();
        ASSERT_NE(store, nullptr) << "no progress store on the title screen";
        for (int i = 0; i < level; ++i) store->UpdateSaveStatus(i, 0, 0, 0, 0, true);
        store->Save();
    }
    void PressStart() {
        // One frame runs between press and release, so the game gets a frame with the key down.
        qv::Input::Current().InjectKeyDown(SDLK_RETURN);
        Frame();
        qv::Input::Current().InjectKeyUp(SDLK_RETURN);
    }
    // Runs until the active scene is `scene`; the time it took, or -1.
    double RunUntilScene(const std::string& scene, double maxSeconds) {
        const double start = Now();
        if (!runner->RunUntil([&] { return Scene() == scene; }, maxSeconds)) return -1;
        return Now() - start;
    }

    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }
    // Long waits where no frame matters: straight to each next wake-up.
    void RunFast(double seconds) {
        runner->SetMode(qv::HeadlessRunner::Mode::FastForward);
        runner->RunFor(seconds);
        runner->SetMode(qv::HeadlessRunner::Mode::FixedStep);
    }
    double Now() const { return engine->time.time; }
    std::string Scene() { return engine->scenes.GetActiveScene().name(); }
    std::vector<std::string> Lines(const std::string& text) const {
        std::vector<std::string> out;
        for (const qv::LogLine& line : log->lines)
            if (line.text.find(text) != std::string::npos) out.push_back(line.text);
        return out;
    }
    size_t Loads(const std::string& scene) const {
        return static_cast<size_t>(std::count(loaded.begin(), loaded.end(), scene));
    }

    qv::test::TempFolder temp{"qv-startup"};
    // Members are initialised in declaration order, so `temp` has to stay above this line.
    const std::string folder = temp.path();
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    qv::CaptureSink* log = nullptr;
    std::unique_ptr<Catalogue> catalogue;
    std::vector<std::string> loaded;
    // What sceneLoaded.Add returned, not a number of loads; Loads() counts those from `loaded`.
    int loads = 0;
};
