/*
 * Registers LevelCompletion under the text key by which content names it.
 */
#include "game/level/CompletionComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/level/LevelCompletion.h"

void CompletionComponents::Register(qv::ComponentRegistry& registry) {
    registry.Register<LevelCompletion>("LevelCompletion");
}
