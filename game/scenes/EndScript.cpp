#include "game/scenes/EndScript.h"

#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "game/content/App.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/level/GameManager.h"
#include "game/scenes/EndingScreen.h"
#include "game/scenes/StartInput.h"

namespace {

// The end screen's words in English until the translated tables give them.
constexpr const char* kEndingEnd = "THE END";
constexpr const char* kFirstLine = "Thank you for playing!";
constexpr const char* kSecondLine = "If the colony made you smile, tell others about it.";

} // namespace

void EndScript::Start() {
    EndingScreen::RemoveCarriedCamera("_Pro Main Camera");
    if (endline) endline->SetText(kEndingEnd);
    if (thank) thank->SetText(kFirstLine);
    if (review) review->SetText(kSecondLine);
    if (mobileReviewButton) mobileReviewButton->SetActive(true);
    if (borderReview) borderReview->SetActive(true);
    if (review) review->gameObject().SetActive(true);
}

void EndScript::Update() {
    if (StartInput::PlacePressed() || EndingScreen::TappedTapTower()) GoBack();
}

void EndScript::GoBack() {
    if (backing) return;
    backing = true;
    App* app = App::Inst();
    LevelList* main = app ? app->mainLevels() : nullptr;
    if (!main || main->GetNormalLevels().empty() || !main->GetNormalLevels().front()) return;
    LevelData* first = main->GetNormalLevels().front();
    // The won campaign left the controller one past its last level, where it prepares no
    // level; the first level is chosen afresh, as on the level select.
    if (GameManager* gm = GameManager::instance.get()) {
        gm->currentLvl = first->levelNum;
        gm->currentLvlPack = App::LevelPack::UNDEFINED;
        gm->currentSpecialLvl = -1;
        gm->warpzone = false;
    }
    EndingScreen::LoadLevelScene(first->GetSceneName());
}

void EndScript::ShowStoreRatingDialog() { qv::Application::OpenURL(STORE_PAGE); }
