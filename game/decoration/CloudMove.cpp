/*
 * Scatters the cloud over the board at the start, then moves it by speed times frame time and
 * wraps it around.
 */
#include "game/decoration/CloudMove.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void CloudMove::Start() {
    speed = qv::Random::Range(MIN_SPEED, MAX_SPEED);
    qv::Vec3 p = transform().position();
    p.x = qv::Random::Range(-5.0f, 5.0f);
    p.y = qv::Random::Range(-MAX_Y, MAX_Y);
    transform().SetPosition(p);
}

void CloudMove::Update() {
    qv::Vec3 p = transform().position();
    if (p.x > RIGHT_EDGE) {
        speed = qv::Random::Range(MIN_SPEED, MAX_SPEED);
        // The new x lies well left of the right edge, so the next frame does not wrap again.
        p.x = qv::Random::Range(-8.0f, -4.75f);
        p.y = qv::Random::Range(-MAX_Y, MAX_Y);
    }
    p.x += speed * qv::Time::deltaTime();
    transform().SetPosition(p);
}
