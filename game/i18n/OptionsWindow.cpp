#include "game/i18n/OptionsWindow.h"

#include "engine/ui/Text.h"
#include "game/level/GameManager.h"

qv::Ref<OptionsWindow> OptionsWindow::instance;

void OptionsWindow::Start() {
    instance = this;
    if (AchievementsButton) AchievementsButton->SetActive(GameManager::IS_MOBILE);
    UpdateStrings();
}

void OptionsWindow::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void OptionsWindow::UpdateStrings() {
    SetLabel(ResetButton.get(), TextKey::RESET_PROGRESS);
    SetLabel(TavroText.get(), TextKey::TAVROwork);
    SetLabel(MeslinText.get(), TextKey::MESLINwork);
    SetLabel(OrdekText.get(), TextKey::ORDEKwork);
    SetLabel(VundiText.get(), TextKey::VUNDIwork);
}

void OptionsWindow::SetLabel(qv::GameObject* holder, TextKey key) {
    if (!holder) return;
    qv::Text* label = holder->GetComponentInChildren<qv::Text>(true);
    if (!label) return;
    const LanguageManager::Dictionary& dict = LanguageManager::Dict(key);
    label->language = LanguageManager::LabelLanguage(LanguageManager::getUserLanguageForDict(dict));
    label->SetText(LanguageManager::GetTranslated(dict));
}
