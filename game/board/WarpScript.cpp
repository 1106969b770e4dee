/*
 * Plays a warp's opening show and then jumps to its level. JumpWarp starts the particles, the
 * music fade and the closing screen side by side, while a separate sequence waits to make the
 * jump. The screen starts closing at 1 s and takes 1.5 s, so it is shut at 2.5 s, just when the
 * jump comes.
 */
#include "game/board/WarpScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tweens.h"
#include "game/audio/Sounds.h"
#include "game/controls/FullScreenTransition.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"

void WarpScript::Awake() {
    if (!sr) sr = gameObject().GetComponent<qv::SpriteRenderer>();
}

void WarpScript::JumpWarp() {
    if (auto* animator = gameObject().GetComponent<qv::Animator>(); animator && animator->HasParameter("active"))
        animator->SetBool("active", true);
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->setLockRestartFor(2);
    if (parts) parts->Play();
    if (sr) sr->sortingLayerName = "GUI";
    Sounds::PlayWarpEnter();

    qv::Tweens::To([this] { return volumeMusic; },
                   [this](float v) {
                       volumeMusic = v;
                       Sounds::VolumeMusic(v);
                   },
                   0, 0.2f)
        .SetEase(qv::Ease::InOutSine)
        .SetTarget(this);

    // Without a game manager the screen does not close, but the jump still takes place.
    FullScreenTransition* transition = gm ? gm->gameObject().GetComponent<FullScreenTransition>() : nullptr;
    // Copied out so that the delayed callback never reaches into this object.
    const int number = warpZoneNumber;
    // The level controller outlives the board, so the jump completes after the warp is gone.
    qv::Tweens::NewSequence().AppendInterval(kJumpDelay).AppendCallback([number] {
        LevelCompletion::JumpWarp(number);
        if (GameManager* live = GameManager::instance.get())
            if (auto* t = live->gameObject().GetComponent<FullScreenTransition>()) t->TweenOut();
    });
    if (transition) transition->TweenIn(kCloseDelay, kCloseTime);
}
