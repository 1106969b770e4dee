/*
 * Fills the window's labels when it starts and again whenever UpdateStrings is called, passing the
 * refresh on to the controls panel if there is one. Each label gets both its text and the language
 * code for its font. The shared instance points to the window started last and is given up when
 * that window is destroyed.
 */
#include "game/i18n/OptionsWindow.h"

#include "engine/ui/Text.h"
#include "game/controls/ControlsPanel.h"
#include "game/level/GameManager.h"

qv::Ref<OptionsWindow> OptionsWindow::instance;

void OptionsWindow::Start() {
    instance = this;
    if (AchievementsButton) AchievementsButton->SetActive(GameManager::IS_MOBILE);
    UpdateStrings();
}

void OptionsWindow::OnDestroy() {
    // Another window may have started since and taken the place; its reference must survive this
    // one's end.
    if (instance.get() == this) instance.reset();
}

void OptionsWindow::UpdateStrings() {
    SetLabel(TitleText.get(), TextKey::OPTIONS_TITLE);
    SetLabel(ResetButton.get(), TextKey::RESET_PROGRESS);
    SetCredit(TavroText.get(), TextKey::TAVROwork);
    SetCredit(MeslinText.get(), TextKey::MESLINwork);
    SetCredit(OrdekText.get(), TextKey::ORDEKwork);
    SetCredit(VundiText.get(), TextKey::VUNDIwork);
    if (ControlsPanel* controls = ControlsPanel::instance.value().get()) controls->UpdateStrings();
}

qv::Text* OptionsWindow::SetLabel(qv::GameObject* holder, TextKey key) {
    if (!holder) return nullptr;
    qv::Text* label = holder->GetComponentInChildren<qv::Text>(true);
    if (!label) return nullptr;
    const LanguageManager::Dictionary& dict = LanguageManager::Dict(key);
    // Taken from the dictionary, not the player's choice, so a text that falls back to English
    // also gets the code for English.
    label->language = LanguageManager::LabelLanguage(LanguageManager::getUserLanguageForDict(dict));
    label->SetText(LanguageManager::GetTranslated(dict));
    return label;
}

// A credit line starts where its reader starts: at the right edge for right-to-left text.
void OptionsWindow::SetCredit(qv::GameObject* holder, TextKey key) {
    qv::Text* label = SetLabel(holder, key);
    if (!label) return;
    // A credit without an Arabic text falls back to English and stays on the left, even for an
    // Arabic player.
    const bool rightToLeft = LanguageManager::getUserLanguageForDict(LanguageManager::Dict(key)) == SystemLanguage::Arabic;
    label->alignment = rightToLeft ? qv::TextAlignment::Right : qv::TextAlignment::Left;
}
