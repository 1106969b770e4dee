/*
 * Keeps a text label in step with the level in play. Each LateUpdate works out the wanted text and
 * colour afresh from the controller and the options window, so no other code has to notify the
 * label.
 */
#include "game/level/LevelYearLabel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/App.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"

std::string LevelYearLabel::TextFor(const GameManager& gm) const {
    if (!gm.preparedScene || !gm.lvlmanager) return "";
    const std::string& name = gm.lvlmanager->levelName;
    if (name.empty()) return "";
    if (gm.warpzone || gm.currentLvlPack != App::LevelPack::UNDEFINED || name == "???") return "???";
    return prefix + name + suffix;
}

void LevelYearLabel::Start() {
    // Taken before LateUpdate first recolours the label; read later, it could pick up snowColor as
    // the usual colour.
    if (qv::Text* label = gameObject().GetComponent<qv::Text>()) usualColor_ = label->color();
}

void LevelYearLabel::LateUpdate() {
    qv::Text* label = gameObject().GetComponent<qv::Text>();
    if (!label) return;
    const GameManager* gm = GameManager::instance.get();
    // The options panel reaches the top of the screen: the year gives way while it is open.
    const LevelSelectMenu* menu = LevelSelectMenu::instance.get();
    const bool optionsOpen = menu && menu->OptionsShown();
    const std::string text = gm && !optionsOpen ? TextFor(*gm) : std::string();
    // The text is set only when it differs, though the comparison runs every frame.
    if (label->text() != text) label->SetText(text);
    label->SetColor(gm && gm->onWinterStage ? snowColor : usualColor_);
}
