#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/platform/GameServices.h"

// Phones and tablets: signs the player in to the game services at start, behind the loading
// overlay, then opens the cloud saved game and merges a better cloud copy.
class MobileServicesInitializer : public qv::Component {
public:
    qv::Ref<qv::GameObject> loadingCanvas;

    void Awake() override;
    void OnDestroy() override;

    void OnUserLoginSucceeded();
    void OnUserLoginFailed();
    void OpenSavedGameCallback(GameServices::SavedGame savedGame, const std::string& error);

private:
    void HideLoadingCanvas();

    GameServices* subscribed_ = nullptr;
    int succeededHandler_ = -1;
    int failedHandler_ = -1;
};
