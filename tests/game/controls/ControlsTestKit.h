#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/QuietEngine.h"
#include "engine/core/Application.h"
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
#include "game/GameContent.h"
#include "tests/support/TrayRig.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/content/LVLsettings.h"
#include "game/controls/BoxController.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerBox.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"

// A fresh engine with the persistent controls of the game screen built in code: a camera, the
// level controller with its drag controller, the tray with six anchors and a box template, the
// tower button (with its picture and cover) on an interface canvas, and an event system. Levels
// come from small files under tests/data/levels and are prepared the way the controller does.
class ControlsTest : public ::testing::Test {
public:
    // Where the button lies on the 600-unit canvas: its bottom-left corner.
    static constexpr float kButtonX = 20, kButtonY = 480, kButtonSize = 100;

    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        engine->application.platform = platform;
        log = qv::test::CaptureLog(*engine);
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
        templates = BoardTemplates::Default();
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i].name = "box_" + std::to_string(i);

        qv::GameObject* cam = qv::test::PersistentObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<qv::Camera>();

        qv::GameObject* gmObject = qv::test::PersistentObject("GameManager");
        gm = gmObject->AddComponent<GameManager>();
        templates.ApplyTo(*gm);
        spawner = gmObject->AddComponent<TowerSpawnerPro>();

        qv::GameObject* trayObject = qv::test::PersistentObject("Tray");
        tray = trayObject->AddComponent<BoxController>();
        for (int i = 0; i < BoxController::SLOT_COUNT; ++i) {
            qv::GameObject* anchor = qv::GameObject::Create("Slot" + std::to_string(i), trayObject);
            anchor->transform().SetPosition({-4.5f + 0.0f * i, -2.0f + 0.8f * i, 0});
            tray->slots[static_cast<size_t>(i)] = anchor;
        }
        tray->boxPrefab = qv::test::TrayBoxTemplate(sprites);

        qv::GameObject* canvasObject = qv::test::PersistentObject("Canvas");
        canvasObject->AddComponent<qv::Canvas>();
        qv::GameObject* buttonObject = qv::GameObject::Create("TowerButton", canvasObject);
        buttonObject->AddComponent<qv::RectTransform>()->SetRect({kButtonX, kButtonY, kButtonSize, kButtonSize});
        buttonObject->AddComponent<qv::UiImage>()->SetColor(qv::Color{1, 1, 1, 0});
        buttonObject->AddComponent<qv::Button>();
        buttonObject->AddComponent<qv::EventTrigger>();
        button = buttonObject->AddComponent<EventTriggerProxy>();
        qv::GameObject* image = qv::GameObject::Create("TowerImage", buttonObject);
        image->AddComponent<qv::RectTransform>()->Stretch();
        button->towerImage = image->AddComponent<qv::UiImage>();
        button->towerImage->raycastTarget = false;
        qv::GameObject* cover = qv::GameObject::Create("Cover", buttonObject);
        cover->transform().SetPosition({-4.5f, -2.0f, 0});
        button->gateSpriteFilled = cover->AddComponent<qv::SpriteRenderer>();
        qv::GameObject* flare = qv::GameObject::Create("Flare", buttonObject);
        flare->SetActive(false);
        button->flareObject = flare;

        qv::test::PersistentObject("EventSystem")->AddComponent<qv::EventSystem>();

        gm->towerButton = button;
        gm->boxController = tray;
        gm->towerspawner = spawner;
        runner->StepFrame(qv::HeadlessRunner::kFrameStep);
    }
    void TearDown() override {
        runner.reset();
        engine.reset();
        TowerSpawnerPro::haptics = {};
    }

    static std::string Fixture(const std::string& name) {
        return std::string(QUORVANE_TEST_DATA) + "/levels/" + name;
    }

    // Loads a level file as a scene and prepares the controls for it as the level controller
    // does: drag controller, button and tray reset, then the tray comes in.
    void Load(const std::string& name, bool bringTrayIn = true) {
        std::string path = Fixture(name);
        engine->scenes.RegisterScene(name, [path, this](qv::Scene&) {
            return LevelBuilder::Load(path, templates);
        });
        ASSERT_TRUE(engine->scenes.LoadSceneNow(name)) << testing::PrintToString(log->Texts());
        gm->TakeLevelSettings();
        runner->StepFrame(qv::HeadlessRunner::kFrameStep);
        settings = qv::GameObject::FindWithTag("LVLmanager")->GetComponent<LVLsettings>();
        board = qv::GameObject::FindWithTag("Tileset")->GetComponent<Tileset>();
        container = qv::GameObject::FindWithTag("TowersContainer");
        spawner->Reset(settings);
        spawner->towerContainer = container;
        spawner->tileset = board;
        button->Restart();
        tray->Restart(*settings);
        if (bringTrayIn) tray->NextTower(true);
        levelStart = engine->time.time;
    }
    // Runs until the first tower has reached the gate and the cover has flown off.
    void BringFirstTower() {
        RunTo(levelStart, 3.25 + 1.2);
        ASSERT_FALSE(button->locked);
    }

    const qv::ObjectTemplate* Tower(int type) const { return templates.towers[static_cast<size_t>(type)].get(); }
    Tile* At(int x, int y) { return board->GetTileAt(x, y, false); }
    static qv::Vec3 Cell(int x, int y) {
        return {LevelBuilder::kOriginX + LevelBuilder::kCell * x, LevelBuilder::kOriginY + LevelBuilder::kCell * y, 0};
    }
    qv::Vec2 ScreenOf(qv::Vec3 world) const { return qv::Camera::main()->WorldToScreenPoint(world); }
    // The middle of the button on the screen as it is now: the level controller makes a phone's
    // screen 600 pixels high when it first wakes, so the canvas scale is asked, not assumed.
    qv::Vec2 ButtonScreen() const {
        const qv::Canvas* canvas = button->gameObject().GetComponentInParent<qv::Canvas>();
        const qv::Rect r = canvas->CanvasToScreen({kButtonX, kButtonY, kButtonSize, kButtonSize},
                                                  qv::CurrentScreenSize());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    qv::Input& input() { return qv::Input::Current(); }
    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }
    void RunTo(double from, double t) {
        while (engine->time.time + 1e-9 < from + t) runner->StepFrame(qv::HeadlessRunner::kFrameStep);
    }

    // Mouse: press on the button, move to a world point, release.
    void MousePressButton() {
        qv::Vec2 p = ButtonScreen();
        input().InjectMouseMove(p.x, p.y);
        input().InjectMouseButtonDown();
        Frame();
    }
    void MouseTo(qv::Vec3 world) {
        qv::Vec2 p = ScreenOf(world);
        input().InjectMouseMove(p.x, p.y);
        Frame();
    }
    void MouseRelease() {
        input().InjectMouseButtonUp();
        Frame();
    }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& t : log->Texts())
            if (t == line) ++n;
        return n;
    }
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (const std::string& t : log->Texts())
            if (t.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int TowersIn(qv::GameObject* parent) const {
        int n = 0;
        for (qv::GameObject* c : parent->children())
            if (c->CompareTag("Tower") && !c->isDestroyed()) ++n;
        return n;
    }
    // Every tile's power level and child count, for "nothing changed on the board".
    std::vector<int> BoardState() {
        std::vector<int> out;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                Tile* t = At(x, y);
                out.push_back(t->powerLvl);
                out.push_back(static_cast<int>(t->gameObject().children().size()));
                out.push_back(t->HasTower() ? 1 : 0);
            }
        return out;
    }
    TowerBox* Box(size_t i) const { return tray->boxes.at(i).get(); }

    qv::RuntimePlatform platform = qv::RuntimePlatform::Desktop;
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    qv::CaptureSink* log = nullptr;
    GameManager* gm = nullptr;
    TowerSpawnerPro* spawner = nullptr;
    BoxController* tray = nullptr;
    EventTriggerProxy* button = nullptr;
    LVLsettings* settings = nullptr;
    Tileset* board = nullptr;
    qv::GameObject* container = nullptr;
    double levelStart = 0;
    std::array<qv::Sprite, 7> sprites{};
    BoardTemplates templates;

};

// The same on a touch device.
class ControlsTouchTest : public ControlsTest {
public:
    ControlsTouchTest() { platform = qv::RuntimePlatform::Android; }

    void TouchButton() {
        input().InjectTouch(1, qv::TouchPhase::Began, ButtonScreen());
        Frame();
    }
    void TouchMove(qv::Vec3 world) {
        input().InjectTouch(1, qv::TouchPhase::Moved, ScreenOf(world));
        Frame();
    }
    void TouchLift(qv::Vec3 world) {
        input().InjectTouch(1, qv::TouchPhase::Ended, ScreenOf(world));
        Frame();
    }
};
