#include <gtest/gtest.h>

#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneCapture.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelBuilder.h"
#include "game/content/LVLsettings.h"
#include "game/controls/BoxController.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"
#include "tests/support/ImageCompare.h"

namespace {

constexpr int kFrames = 280; // 4.67 s: the first tower is at the gate and the cover has flown off

// The tray, its gate and the restart button from their template files, with a camera fitted
// by CameraFit, beside the board of controls_three.json, after the tray came in. The level
// controller is made in code so that the picture depends on the controls' own content only.
bool OpenTrayScene(qv::Engine& engine, BoardTemplates& templates) {
    auto& library = engine.System<qv::ContentLibrary>();
    qv::GameObject* root = qv::GameObject::Create("GameManager");
    qv::Object::DontDestroyOnLoad(root);
    GameManager* gm = root->AddComponent<GameManager>();
    templates = BoardTemplates::Default();
    templates.ApplyTo(*gm);
    TowerSpawnerPro* spawner = root->AddComponent<TowerSpawnerPro>();
    for (int i = 0; i < 7; ++i) spawner->towerPrefabs.push_back(templates.towers[static_cast<size_t>(i)]);
    qv::GameObject* camera = library.Instantiate("controls/camera", root);
    qv::GameObject* tray = library.Instantiate("controls/tray", root);
    qv::GameObject* gate = library.Instantiate("controls/tower_gate", root);
    qv::GameObject* restart = library.Instantiate("controls/restart_gate", root);
    qv::GameObject* events = library.Instantiate("controls/event_system", root);
    if (!camera || !tray || !gate || !restart || !events) return false;
    // Where assets/scenes/game.json puts them.
    tray->transform().SetPosition({-4.05f, -0.2f, 0});
    gate->transform().SetPosition({-4.05f, -2.15f, 0});
    restart->transform().SetPosition({4.2f, -2.15f, 0});
    gm->boxController = tray->GetComponent<BoxController>();
    gm->towerButton = gate->GetComponentInChildren<EventTriggerProxy>();
    gm->towerspawner = spawner;

    const std::string path = std::string(QUORVANE_TEST_DATA) + "/levels/controls_three.json";
    engine.scenes.RegisterScene("CTL3", [path, &templates](qv::Scene&) { return LevelBuilder::Load(path, templates); });
    if (!engine.scenes.LoadSceneNow("CTL3")) return false;
    auto* settings = qv::GameObject::FindWithTag("LVLmanager")->GetComponent<LVLsettings>();
    spawner->Reset(settings);
    spawner->towerContainer = qv::GameObject::FindWithTag("TowersContainer");
    gm->boxController->Restart(*settings);
    gm->boxController->NextTower(true);
    return true;
}

// To refresh the stored pictures after a deliberate change of the controls' looks, run this
// test with QUORVANE_UPDATE_IMAGES=1 (it writes them anew) and look at them before committing.
TEST(TrayImage, TheTrayWithItsFirstTowerAtTheGateMatchesTheStoredPicturesAtThreeShapes) {
    struct Case { int width, height; const char* file; };
    for (Case c : {Case{640, 360, "tray.png"}, Case{512, 384, "tray_4x3.png"}, Case{840, 360, "tray_21x9.png"}}) {
        SCOPED_TRACE(c.file);
        BoardTemplates templates;
        qv::CaptureRequest request;
        request.assetsFolder = QUORVANE_ASSETS;
        request.width = c.width;
        request.height = c.height;
        request.frames = kFrames;
        request.prepare = [](qv::Engine& e) { return GameContent::Prepare(e, QUORVANE_ASSETS); };
        request.open = [&templates](qv::Engine& e) { return OpenTrayScene(e, templates); };
        qv::Image picture;
        ASSERT_EQ(qv::SceneCapture::Render(request, picture), qv::SceneCapture::Result::Ok);
        // Renderers may differ by a little rounding; a misplaced, missing or recoloured sprite
        // changes many pixels by a lot.
        qv::Engine engine{qv::EngineOptions{.logToStderr = false}};
        qv::test::ExpectLikeStoredImage(picture, c.file, qv::test::ImageTolerance::FewerThanOneIn(500, 24));
    }
}

} // namespace
