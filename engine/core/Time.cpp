/*
 * Reads the current engine's clock. During a fixed step deltaTime and time answer with the fixed
 * values, so the same game code works in both kinds of update.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace qv {

namespace {
TimeState& State() { return Engine::Current().time; }
} // namespace

float Time::deltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::time() { return State().inFixedStep ? State().fixedTime : State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
float Time::timeScale() { return State().timeScale; }
// Negative scales become 0, which stops scaled time but never reverses it.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
int64_t Time::frameCount() { return State().frameCount; }

} // namespace qv
