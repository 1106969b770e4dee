/*
 * Runs a countdown in lifeTime and derives the alpha of the splash and its tint from the seconds
 * left. Start records both starting alphas, which cap the fade. setSplash and setEndSplash swap
 * only the picture and leave the countdown alone.
 */
#include "game/scenes/SplashScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace {

qv::SpriteRenderer* SpriteOf(qv::GameObject* object) {
    return object ? object->GetComponent<qv::SpriteRenderer>() : nullptr;
}

void SetAlpha(qv::SpriteRenderer* sprite, float alpha) {
    if (!sprite) return;
    qv::Color c = sprite->color();
    c.a = alpha;
    sprite->SetColor(c);
}

} // namespace

void SplashScript::Start() {
    if (auto* own = SpriteOf(&gameObject())) splashStartAlpha = own->color().a;
    if (auto* back = SpriteOf(tint.get())) tintStartAlpha = back->color().a;
}

void SplashScript::Update() {
    lifeTime -= qv::Time::deltaTime();
    if (lifeTime < 1) {
        const float left = std::max(lifeTime, 0.0f);
        // Taking the smaller value avoids a jump in brightness: a tint that starts at 0.6 holds
        // until 0.6 seconds remain, then falls with the time.
        SetAlpha(SpriteOf(&gameObject()), std::min(splashStartAlpha, left));
        SetAlpha(SpriteOf(tint.get()), std::min(tintStartAlpha, left));
    }
    if (lifeTime <= 0) qv::Object::Destroy(this);
}

void SplashScript::setSplash(int index) {
    // An index outside the list keeps the current picture.
    if (index < 0 || static_cast<size_t>(index) >= splashes.size()) return;
    if (auto* own = SpriteOf(&gameObject())) own->SetSprite(splashes[static_cast<size_t>(index)]);
}

void SplashScript::setEndSplash() {
    if (auto* own = SpriteOf(&gameObject())) own->SetSprite(endGameSplash);
}
