/*
 * Draws a separate offset, between zero and the length of its current clip, for each animator,
 * passing over empty references and animators without a clip.
 */
#include "game/decoration/RandomStartTime.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

void RandomStartTime::Start() {
    for (qv::Ref<qv::Animator>& animator : animators) {
        if (!animator) continue;
        const qv::AnimationClip* clip = animator->currentClip(0);
        if (!clip) continue;
        animator->SetFloat("offset", qv::Random::Range(0.0f, clip->length()));
    }
}
