/*
 * Advances the stored level number by one and loads the scene named for it.
 */
#include "game/scenes/RateMeScript.h"

#include <string>

#include "engine/core/Log.h"
#include "game/level/GameManager.h"
#include "game/scenes/EndingScreen.h"
#include "game/scenes/StartInput.h"

void RateMeScript::Start() {
    EndingScreen::RemoveCarriedCamera("Main Camera");
    qv::Log::Info("Not ios, no review!");
}

void RateMeScript::Update() {
    if (StartInput::PlacePressed() || EndingScreen::TappedTapTower()) GoNext();
}

void RateMeScript::GoNext() {
    GameManager* gm = GameManager::instance.get();
    // Update can call this again while the next scene loads, so leaving_ keeps the level number
    // from rising twice.
    if (!gm || leaving_) return;
    leaving_ = true;
    gm->currentLvl += 1;
    EndingScreen::LoadLevelScene("LVL" + std::to_string(gm->currentLvl));
}
