/*
 * Keeps three things in step whenever the rock flips: its own flag, the animator's "on" and the
 * object's tag. Hide and Show touch only the sprite, so a hidden rock still flips and keeps its
 * tag.
 */
#include "game/board/ToggleRocks.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/Sounds.h"

// In Start, once the rock's animator has set itself up.
void ToggleRocks::Start() {
    renderer = gameObject().GetComponent<qv::SpriteRenderer>();
    SetBlocking(areBlocking);
}

void ToggleRocks::SetBlocking(bool shouldBlock) {
    areBlocking = shouldBlock;
    if (auto* animator = gameObject().GetComponent<qv::Animator>(); animator && animator->HasParameter("on"))
        animator->SetBool("on", shouldBlock);
    gameObject().tag = shouldBlock ? "Blocker" : "Untagged";
}

void ToggleRocks::ToggleState() {
    SetBlocking(!areBlocking);
    if (renderer && renderer->enabled()) Sounds::PlaySpikes();
}

void ToggleRocks::Hide() {
    // The lookup is repeated here so that hiding works even before Start has filled the renderer.
    if (!renderer) renderer = gameObject().GetComponent<qv::SpriteRenderer>();
    if (renderer) renderer->SetEnabled(false);
}

void ToggleRocks::Show() {
    if (!renderer) renderer = gameObject().GetComponent<qv::SpriteRenderer>();
    if (renderer) renderer->SetEnabled(true);
}
