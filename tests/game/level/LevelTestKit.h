/*
 * Sets up a playable level without a window and gives tests the moves of a player. SetUp builds
 * the persistent objects and wires them to the level controller; Load then brings in a level file
 * as a new scene, steps one frame and picks up the board the controller found. From there a test
 * usually goes round in a loop: WaitForTower, Build, Settle. Time advances only when a helper
 * steps the runner, so waits are measured in game time. Capture takes a comparable picture of
 * tiles and houses, and the log helpers tell when and how often a line was written.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/content/ContentLibrary.h"
#include "game/GameContent.h"
#include "tests/support/TrayRig.h"
#include "game/board/BoardTemplates.h"
#include "game/board/HouseScript.h"
#include "game/board/LevelBuilder.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/content/LVLsettings.h"
#include "game/controls/BoxController.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerBox.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/FullRestart.h"
#include "game/level/GameManager.h"

// A fresh engine with the persistent game screen built in code: a camera, the level controller
// with its drag controller, the tray with six anchors, the tower button, the restart button
// (with its hard-press component) and an event system. Levels are small files under
// tests/data/levels; loading one lets the controller prepare it as it does every scene.
class LevelTest : public ::testing::Test {
public:
    // The order matters: the engine comes first because the log, the runner and the content all
    // take it, the templates are loaded before they are applied to the controller, and the
    // references between objects are set before the first frame.
    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        log = qv::test::CaptureLog(*engine);
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
        std::string error;
        ASSERT_TRUE(BoardTemplates::Load(engine->System<qv::ContentLibrary>(), templates, error)) << error;
        // The names, box_0 to box_6, are given before the tray's box template is made from these
        // sprites further down.
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i].name = "box_" + std::to_string(i);

        qv::GameObject* cam = qv::test::PersistentObject("Main Camera");
        cam->tag = "MainCamera";
        // The camera shake test expects this depth of -10 to survive the shake.
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<qv::Camera>();

        qv::GameObject* gmObject = qv::test::PersistentObject("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        templates.ApplyTo(*gm);
        spawner = gmObject->AddComponent<TowerSpawnerPro>();
        // The tower follows the test, not the pointer.
        spawner->shouldBlockMouse = [] { return true; };

        qv::GameObject* trayObject = qv::test::PersistentObject("Tray");
        tray = trayObject->AddComponent<BoxController>();
        for (int i = 0; i < BoxController::SLOT_COUNT; ++i) {
            qv::GameObject* anchor = qv::GameObject::Create("Slot" + std::to_string(i), trayObject);
            // The slots form a column at x = -4.5, rising by 0.8: slot 0 is at y = -2.0 and slot 5
            // at y = 2.0.
            anchor->transform().SetPosition({-4.5f, -2.0f + 0.8f * i, 0});
            tray->slots[static_cast<size_t>(i)] = anchor;
        }
        tray->boxPrefab = qv::test::TrayBoxTemplate(sprites);

        qv::GameObject* canvasObject = qv::test::PersistentObject("Canvas");
        canvasObject->AddComponent<qv::Canvas>();
        qv::GameObject* buttonObject = qv::GameObject::Create("TowerButton", canvasObject);
        buttonObject->AddComponent<qv::RectTransform>()->SetRect({20, 480, 100, 100});
        buttonObject->AddComponent<qv::UiImage>();
        buttonObject->AddComponent<qv::Button>();
        buttonObject->AddComponent<qv::EventTrigger>();
        button = buttonObject->AddComponent<EventTriggerProxy>();
        qv::GameObject* image = qv::GameObject::Create("TowerImage", buttonObject);
        image->AddComponent<qv::RectTransform>()->Stretch();
        button->towerImage = image->AddComponent<qv::UiImage>();
        qv::GameObject* cover = qv::GameObject::Create("Cover", buttonObject);
        button->gateSpriteFilled = cover->AddComponent<qv::SpriteRenderer>();

        qv::GameObject* restartObject = qv::GameObject::Create("RestartButton", canvasObject);
        restartObject->AddComponent<qv::RectTransform>()->SetRect({500, 480, 80, 80});
        restartObject->AddComponent<qv::UiImage>();
        restartButton = restartObject->AddComponent<qv::Button>();
        restartObject->AddComponent<qv::EventTrigger>();
        fullRestart = restartObject->AddComponent<FullRestart>();
        fullRestart->gameManager = gm;

        flare = qv::test::PersistentObject("RestartFlare");
        flare->SetActive(false);
        qv::test::PersistentObject("EventSystem")->AddComponent<qv::EventSystem>();

        // These references are set last, when their objects exist, and before the frame below, so
        // the controller's first frame finds them in place.
        gm->towerButton = button;
        gm->boxController = tray;
        gm->towerspawner = spawner;
        gm->restartButton = restartButton;
        gm->restartFlareFx = flare;
        gm->changePageLeft = qv::test::PersistentObject("ChangePageLeft");
        Frame();
    }
    // The runner was built on the engine, so it goes first. The templates and sprites are members
    // of the fixture and outlive both.
    void TearDown() override {
        runner.reset();
        engine.reset();
    }

    static std::string Fixture(const std::string& name) {
        return std::string(QUORVANE_TEST_DATA) + "/levels/" + name;
    }

    // Loads a level file as the active scene; the controller prepares it.
    void Load(const std::string& file) { LoadPath(Fixture(file), file); }
    // One of the game's own levels.
    void LoadGameLevel(const std::string& file) {
        LoadPath(std::string(QUORVANE_ASSETS) + "/levels/" + file, file);
    }
    // The counter makes each scene name unique, so one file can be loaded several times in a test:
    // the first load of level_turns.json is "level_turns.json#0", the next load of any file ends
    // in "#1". The loader copies the path but reaches the templates through this, so it is only
    // usable while the fixture lives.
    void LoadPath(const std::string& path, const std::string& file) {
        std::string scene = file + "#" + std::to_string(loads++);
        engine->scenes.RegisterScene(scene, [path, this](qv::Scene&) {
            return LevelBuilder::Load(path, templates);
        });
        ASSERT_TRUE(engine->scenes.LoadSceneNow(scene));
        // Taken before the first frame, so times measured from here include the frame in which the
        // level is prepared.
        levelStart = engine->time.time;
        Frame();
        // Read only after a frame, once the controller has found the new board. Pointers to the
        // previous level's board or tiles must not be used after this.
        board = gm->tileset.get();
        ASSERT_NE(board, nullptr);
    }

    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    qv::Input& input() { return qv::Input::Current(); }
    void Run(double seconds) { runner->RunFor(seconds); }
    double Now() const { return engine->time.time; }

    // Runs until the button offers a tower that can be picked.
    bool WaitForTower(double maxSeconds = 10) {
        // An offered tower alone is not enough: a pick also needs the button enabled, both lock
        // timers run down and no drag under way. The result is false when the time runs out first,
        // so tests assert it.
        return runner->RunUntil([&] {
            return !button->locked && button->towerPrefab && button->ButtonComponent() &&
                   button->ButtonComponent()->enabled() && gm->restartButtonLockTimer <= 0 &&
                   gm->buildTowerButtonLockTime <= 0 && !TowerSpawnerPro::dragging;
        }, maxSeconds);
    }
    // Runs until the last turn has played out and been recorded.
    bool Settle(double maxSeconds = 10) {
        // Waits for the turn routine to end and also for the save delay to run out, so the history
        // is complete. It does not wait for the next tower to be offered; call WaitForTower before
        // the next move.
        return runner->RunUntil([&] {
            return !gm->nextTurnRoutine && gm->timeToSave <= 0 && gm->restartButtonLockTimer <= 0 &&
                   gm->buildTowerButtonLockTime <= 0 && !TowerSpawnerPro::dragging && gm->savedOriginal;
        }, maxSeconds);
    }

    // The player's move: pick the offered tower and drop it on the cell. False when the pick is
    // refused. The tower lands (or flies back) in the frames that follow.
    bool Pick() { return button->PickTower(nullptr); }
    void Undo();
    // True means only that the tower was released over the cell, not that it was accepted; Build
    // tells the two apart. The position can be set directly because SetUp blocks the pointer from
    // moving the tower.
    bool Drop(int x, int y) {
        if (!Pick()) return false;
        qv::GameObject* tower = spawner->draggedTowerInstance.get();
        if (!tower) return false;
        tower->transform().SetPosition(Cell(x, y));
        button->PlaceTower(false);
        return true;
    }
    // Drops and runs until the tower is built (true) or has been refused (false).
    bool Build(int x, int y) {
        // The wait ends as soon as the list grows or the dragged tower is gone, at the latest
        // after 2 s. The verdict is the count after a further 0.25 s: from 1 to 2 is built, still
        // 1 is refused.
        const size_t before = gm->buildTowers.size();
        if (!Drop(x, y)) return false;
        runner->RunUntil([&] { return gm->buildTowers.size() > before || !spawner->draggedTowerInstance; }, 2);
        Run(0.25);
        return gm->buildTowers.size() > before;
    }

    // Cell (0, 0) lies on the builder's origin, and (2, 1) two cell widths along x and one along y
    // from it. Using the builder's own constants keeps drops in line with the tiles.
    static qv::Vec3 Cell(int x, int y) {
        return {LevelBuilder::kOriginX + LevelBuilder::kCell * x, LevelBuilder::kOriginY + LevelBuilder::kCell * y, 0};
    }
    // May be null where the board has no tile; callers have to check, as Capture does.
    Tile* At(int x, int y) { return board->GetTileAt(x, y, false); }

    // What undo must give back: every tile's power level and every house's resources and
    // powered flag, in a fixed order.
    struct State {
        // Stored row by row for a board 5 wide and 4 high, so tile (x, y) is entry y * 5 + x; (2,
        // 1) is entry 7.
        std::vector<int> power;
        std::vector<std::vector<int>> houseResources;
        std::vector<bool> housePowered;
        bool operator==(const State&) const = default;
    };
    State Capture() {
        State s;
        // The 99 marks a cell without a tile, so a tile that disappears shows up as a difference
        // instead of shifting the later entries.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) s.power.push_back(At(x, y) ? At(x, y)->powerLvl : 99);
        // A house that is gone, or has no HouseScript, still adds an empty list and a false flag.
        // That keeps both lists in step with gm->houses, and Describe relies on their equal
        // length.
        for (const auto& house : gm->houses) {
            HouseScript* h = house ? house->GetComponent<HouseScript>() : nullptr;
            s.houseResources.push_back(h ? h->currentResources : std::vector<int>{});
            s.housePowered.push_back(h && h->powered);
        }
        return s;
    }
    // Gives a readable line for failure messages, such as "power 0 1 | houses [1,2,] on [] off".
    static std::string Describe(const State& s) {
        std::string out = "power";
        for (int p : s.power) out += " " + std::to_string(p);
        out += " | houses";
        for (size_t i = 0; i < s.houseResources.size(); ++i) {
            out += " [";
            for (int r : s.houseResources[i]) out += std::to_string(r) + ",";
            out += s.housePowered[i] ? "] on" : "] off";
        }
        return out;
    }

    // When each log line was first written, by game time; filled by StepLogging.
    void StepLogging(double seconds, const std::vector<std::string>& watch) {
        const double end = Now() + seconds;
        // The small margin keeps rounding in the summed frame steps from adding one frame too
        // many.
        while (Now() + 1e-9 < end) {
            // Only lines added by the coming frame are searched. A match gets the time at the end
            // of that frame, so it is exact to one frame step.
            const size_t seen = log->lines.size();
            Frame();
            for (size_t i = seen; i < log->lines.size(); ++i)
                for (const std::string& w : watch)
                    if (log->lines[i].text == w && !firstSeen.count(w)) firstSeen[w] = Now();
        }
    }
    // Counts whole-line matches over the entire log since SetUp, so lines from levels loaded
    // earlier in the test are included.
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& t : log->Texts())
            if (t == line) ++n;
        return n;
    }

    // Members are destroyed in reverse order, so even without TearDown the runner would go before
    // the engine it was built on.
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    BoardTemplates templates;
    // The raw pointers from here to board are borrowed: the fixture deletes none of them, and they
    // must not be used once the engine is gone.
    qv::CaptureSink* log = nullptr;
    GameManager* gm = nullptr;
    TowerSpawnerPro* spawner = nullptr;
    BoxController* tray = nullptr;
    EventTriggerProxy* button = nullptr;
    qv::Button* restartButton = nullptr;
    FullRestart* fullRestart = nullptr;
    qv::Camera* camera = nullptr;
    qv::GameObject* flare = nullptr;
    Tileset* board = nullptr;
    double levelStart = 0;
    int loads = 0;
    // Never cleared by Load: a line already seen in an earlier level keeps its first time.
    std::map<std::string, double> firstSeen;
    std::array<qv::Sprite, 7> sprites{};

};
