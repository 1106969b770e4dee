/*
 * Shows one language set out of five and handles the screen's buttons. Start turns English on and
 * the others off, then swaps in the player's own set if there is one. The button handlers are
 * separate from that choice and keep no state.
 */
#include "game/scenes/PrologueEndSplash.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "game/level/GameManager.h"
#include "game/scenes/EndingScreen.h"

namespace {
// Language ids of the translations.
constexpr int32_t kRussian = 7, kChinese = 10, kKorean = 11, kJapanese = 12;
}

// Parts not assigned in a set are skipped, so a set may be incomplete.
void PrologueEndSplash::LanguageSet::Show(bool show) const {
    for (const qv::Ref<qv::GameObject>& o : {text, splash, button})
        if (o) o->SetActive(show);
}

void PrologueEndSplash::Start() {
    EndingScreen::RemoveCarriedCamera("_Pro Main Camera");
    if (qv::EventSystem* events = qv::EventSystem::current()) {
        // Cleared first, so the exit button is selected afresh whatever held the selection before.
        events->SetSelected(nullptr);
        events->SetSelected(exitBtn.get());
    }
    en.Show(true);
    for (const LanguageSet* set : {&ru, &cn, &ko, &jp}) set->Show(false);
    const LanguageSet* own = nullptr;
    switch (GameManager::languageChosen) {
    case kRussian: own = &ru; break;
    case kChinese: own = &cn; break;
    case kKorean: own = &ko; break;
    case kJapanese: own = &jp; break;
    default: break;
    }
    // An id outside the four cases leaves own null, and the English set shown above stays.
    if (!own) return;
    en.Show(false);
    own->Show(true);
}

void PrologueEndSplash::WantQuorvane() { qv::Application::OpenURL(FULL_EDITION_PAGE); }

// Sets an absolute scale, so repeated calls do not shrink the button further; ScaleUpQuorvane
// returns it to full size.
void PrologueEndSplash::ScaleDownQuorvane() {
    if (btnWantQuorvane) btnWantQuorvane->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
}

void PrologueEndSplash::ScaleUpQuorvane() {
    if (btnWantQuorvane) btnWantQuorvane->transform().SetLocalScale({1, 1, 1});
}

void PrologueEndSplash::ExitQuorvane() {
    qv::Log::Info("EXIT");
    qv::Application::Quit();
}
