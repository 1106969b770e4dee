/*
 * Goes from the current engine to its controller service to player 0, and gives both motors the
 * same level and duration. A link missing anywhere on that way ends the call quietly.
 */
#include "game/platform/SdlRumbleVibration.h"

#include "engine/core/Engine.h"
#include "engine/input/ControllerPlayer.h"
#include "engine/input/ControllerService.h"

void SdlRumbleVibration::Vibrate(float level, float seconds) {
    qv::Engine* engine = qv::Engine::TryCurrent();
    auto* service = engine ? engine->FindSystem<qv::ControllerService>() : nullptr;
    qv::ControllerPlayer* player = service ? service->GetPlayer(0) : nullptr;
    if (!player) return;
    player->SetVibration(qv::RumbleMotor::LowFrequency, level, seconds);
    player->SetVibration(qv::RumbleMotor::HighFrequency, level, seconds);
}
