#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The prologue edition's closing screen: it advertises the full game in the player's language
// (Russian, Chinese, Korean and Japanese have their own sets, every other language English),
// with a button to the full edition's store page and one to quit.
class PrologueEndSplash : public qv::Component {
public:
    // The full edition's page in the desktop store; configuration.
    static constexpr const char* FULL_EDITION_PAGE = "https://quorvane.example/full";

    void WantQuorvane();
    void ScaleDownQuorvane();
    void ScaleUpQuorvane();
    void ExitQuorvane();

    void Start() override;

    struct LanguageSet {
        qv::Ref<qv::GameObject> text, splash, button;
        void Show(bool show) const;
    };
    LanguageSet ru, cn, ko, jp, en;
    qv::Ref<qv::GameObject> btnWantQuorvane;
    qv::Ref<qv::GameObject> exitBtn;
};
