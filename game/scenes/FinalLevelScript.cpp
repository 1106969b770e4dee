/*
 * Counts the earned statues at Start, shares the result with the board model, and plays the ending
 * when GoPlay is called. GoPlay runs once and only with allDone set. It turns the hidden structure
 * upright, then Risen whitens the screen and the end scene loads after a pause. With the structure
 * present that takes about 5.5 seconds (3.5 + 2.0); without it, the 2-second pause alone.
 */
#include "game/scenes/FinalLevelScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardState.h"
#include "game/board/Stoney.h"
#include "game/board/Tileset.h"
#include "game/content/App.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/level/CompletionAchievements.h"
#include "game/level/GameManager.h"
#include "game/progress/SaveControl.h"
#include "game/scenes/EndingScreen.h"
#include "game/audio/Sounds.h"

namespace {
constexpr const char* kRiseTween = "UnderworldRise";
}

// Statue k belongs to the k-th easter level, whose levelNum is the index into easterGot. A missing
// level, a negative number, an index past the end or a count of 0 leaves that statue dark.
void FinalLevelScript::Start() {
    App* app = App::Inst();
    LevelList* main = app ? app->mainLevels() : nullptr;
    int lit = 0;
    if (main) {
        const std::vector<LevelData*>& easter = main->GetLevelsWithEaster();
        for (size_t k = 0; k < easter.size() && k < STATUES; ++k) {
            const LevelData* level = easter[k];
            if (!level || level->levelNum < 0) continue;
            const auto at = static_cast<size_t>(level->levelNum);
            if (at >= SaveControl::easterGot.size() || SaveControl::easterGot[at] <= 0) continue;
            if (k < ss.size() && ss[k]) ss[k]->LightUp();
            // Counted even when no statue object is attached in slot k, so allDone follows the
            // saved progress and not the scene's wiring.
            ++lit;
        }
    }
    // Needs all four slots: with only three easter levels in the list, lit stops at 3 and the
    // ending stays locked.
    allDone = lit == STATUES;
    // The board model plays the same ending: with every statue lit, its final switch ends the level.
    if (auto* board = qv::GameObject::FindObjectOfType<Tileset>(); board && board->model)
        board->model->SetStatuesLit(allDone);
}

void FinalLevelScript::GoPlay() {
    if (!allDone || playing_) return;
    playing_ = true;
    // The level is being left: a win found now moves on no further than this ending's end screen.
    if (GameManager* gm = GameManager::instance.get()) gm->LeaveLevel();
    Sounds::PlayPyramidMove();
    // Sounds 1.5 seconds in, while the 3.5-second rise is still under way.
    Invoke("PyramidDone", DONE_SOUND_DELAY, [] { Sounds::PlayPyramidDone(); });
    if (auto* animator = gameObject().GetComponent<qv::Animator>()) animator->SetBool("done", true);
    CompletionAchievements::SecretEndingAchievement();
    if (!underworld) {
        Risen();
        return;
    }
    if (auto* animator = underworld->GetComponent<qv::Animator>()) animator->Play(animator->currentStateName(), 0, 0);
    // Clears a tween still running under this id before the new rotation takes the id over.
    qv::Engine::Current().System<qv::TweenManager>().Kill(kRiseTween);
    qv::Tweens::Rotate(underworld->transform(), {0, 0, 0}, RISE_TIME).SetId(kRiseTween).OnComplete([this] { Risen(); });
}

void FinalLevelScript::Risen() {
    Sounds::PlayWinLevel();
    if (GameManager* gm = GameManager::instance.get()) gm->showWhiteTint(true, 0);
    // Captures nothing, so the same callback serves both the timer and the tween and reads no
    // member of this component.
    auto loadEnd = [] {
        App* app = App::Inst();
        if (LevelData* end = app ? app->end() : nullptr) EndingScreen::LoadLevelScene(end->GetSceneName());
    };
    if (!underworld) {
        Invoke("LoadEnd", WHITE_TIME, loadEnd);
        return;
    }
    // Already at rest, so this second turn is a pause while the white comes up.
    qv::Tweens::Rotate(underworld->transform(), {0, 0, 0}, WHITE_TIME).SetId(kRiseTween).OnComplete(loadEnd);
}
