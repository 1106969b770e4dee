#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/i18n/LanguageManager.h"

// The options window's text setter: the title, the reset button and the four credit lines in
// the language in force.
class OptionsWindow : public qv::Component {
public:
    qv::Ref<qv::GameObject> TitleText;
    qv::Ref<qv::GameObject> ResetButton;
    qv::Ref<qv::GameObject> TavroText;
    qv::Ref<qv::GameObject> MeslinText;
    qv::Ref<qv::GameObject> OrdekText;
    qv::Ref<qv::GameObject> VundiText;
    qv::Ref<qv::GameObject> AchievementsButton;

    // The window that has been shown, so a language change can reach it while it is open.
    static qv::Ref<OptionsWindow> instance;

    void Start() override;
    void OnDestroy() override;
    void UpdateStrings();

private:
    static qv::Text* SetLabel(qv::GameObject* holder, TextKey key);
    static void SetCredit(qv::GameObject* holder, TextKey key);
};
