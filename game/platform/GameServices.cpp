/*
 * Keeps the services in use in one function-local static slot, created on first use; Current fills
 * the slot whenever it finds it empty.
 */
#include "game/platform/GameServices.h"

#include "game/platform/DesktopGameServices.h"

namespace {

std::shared_ptr<GameServices>& Installed() {
    static std::shared_ptr<GameServices> services;
    return services;
}

} // namespace

GameServices& GameServices::Current() {
    if (!Installed()) Installed() = std::make_shared<DesktopGameServices>();
    return *Installed();
}

void GameServices::Set(std::shared_ptr<GameServices> services) { Installed() = std::move(services); }
