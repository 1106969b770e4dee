/*
 * Picks one index each for the ground sprite, the vignette and the bloom, then applies those whose
 * list reaches that far. Later rules override earlier ones: ground index, then warp zone, then
 * winter stage. The vignette and bloom are created under the controller's object and remembered in
 * it.
 */
#include "game/level/LevelBackground.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/LevelData.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSounds.h"

namespace {

// The world size of the default camera's view, which the bloom covers.
float WorldWidth() { return 3.0f * 2.0f * 16.0f / 9.0f; }
// Six units high, which makes the 16:9 width above about 10.67.
float WorldHeight() { return 3.0f * 2.0f; }

} // namespace

void LevelBackground::Prepare(GameManager& gm) {
    int k = 0;
    // An index outside 0 to 3 leaves the ground's sprite as it is, while vignette and bloom fall
    // back to index 0.
    bool keepGround = false;
    if (gm.currentLvlData) {
        int g = gm.currentLvlData->groundIndex;
        if (g >= 0 && g <= 3) k = g;
        else keepGround = true;
    }
    int groundK = k, bloomK = k, vignetteK = k;
    if (gm.warpzone) {
        groundK = bloomK = vignetteK = 2;
        keepGround = false;
        LevelSounds::PlayMusicWarp();
    } else {
        LevelSounds::StopMusicWarp();
    }
    // Winter replaces the warp looks too, but the music choice made above stands.
    if (gm.onWinterStage) {
        groundK = 4;
        vignetteK = 4;
        bloomK = 5;
        keepGround = false;
    }
    if (gm.ground && !keepGround && groundK < static_cast<int>(gm.grounds.size()))
        gm.ground->SetSprite(gm.grounds[static_cast<size_t>(groundK)]);
    if (vignetteK < static_cast<int>(gm.vignettes.size()) && gm.vignettes[static_cast<size_t>(vignetteK)]) {
        qv::GameObject* v = qv::Object::Instantiate(*gm.vignettes[static_cast<size_t>(vignetteK)], &gm.gameObject());
        v->transform().SetLocalPosition({-0.2f, -1, 10});
        gm.cloudsVignette = v;
        if (auto* sprite = v->GetComponentInChildren<qv::SpriteRenderer>(true)) {
            gm.ambientColor = sprite->color();
            if (qv::Camera* camera = qv::Camera::main()) camera->backgroundColor = gm.ambientColor;
        }
    }
    if (bloomK < static_cast<int>(gm.blooms.size()) && gm.blooms[static_cast<size_t>(bloomK)]) {
        qv::GameObject* b = qv::Object::Instantiate(*gm.blooms[static_cast<size_t>(bloomK)], &gm.gameObject(), qv::Vec3{0, 0, 0});
        b->transform().SetLocalScale({WorldWidth(), WorldHeight(), 1});
        gm.lBloom = b;
    }
}
