#include "game/level/LevelYearLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/App.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

std::string LevelYearLabel::TextFor(const GameManager& gm) const {
    if (!gm.preparedScene || !gm.lvlmanager) return "";
    const std::string& name = gm.lvlmanager->levelName;
    if (name.empty()) return "";
    if (gm.warpzone || gm.currentLvlPack != App::LevelPack::UNDEFINED || name == "???") return "???";
    return prefix + name + suffix;
}

void LevelYearLabel::LateUpdate() {
    qv::Text* label = gameObject().GetComponent<qv::Text>();
    if (!label) return;
    const GameManager* gm = GameManager::instance.get();
    const std::string text = gm ? TextFor(*gm) : std::string();
    if (label->text() != text) label->SetText(text);
}
