/*
 * Static helpers the ending scenes call from Start and Update, keeping no state between calls.
 */
#include "game/scenes/EndingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/controls/InputUtils.h"
#include "game/level/LevelCompletion.h"
#include "game/progress/Prefs.h"
#include "game/scenes/StartInput.h"

void EndingScreen::RemoveCarriedCamera(const std::string& name) {
    for (qv::GameObject* root : qv::Engine::Current().scenes.persistentScene().GetRootGameObjects()) {
        if (!root || root->name != name) continue;
        qv::Log::Info("Nuking root");
        qv::Object::Destroy(root);
        // Only the first match goes: a second root of the same name would stay.
        return;
    }
}

bool EndingScreen::TappedTapTower() {
    if (!StartInput::PointerPressed()) return false;
    const qv::Vec3 at = InputUtils::WorldMousePosition();
    for (qv::Collider2D* hit : qv::Physics2D::OverlapPointAll({at.x, at.y})) {
        if (!hit) continue;
        // The first non-null collider settles the answer, so an object listed ahead of the tower
        // with another tag makes the tap count as a miss.
        return hit->gameObject().tag == "TapTower";
    }
    return false;
}

bool EndingScreen::SoundOn() { return Prefs::GetMasterVolume() > 0; }

void EndingScreen::LoadLevelScene(const std::string& scene) { LevelCompletion::LoadScene(scene); }
