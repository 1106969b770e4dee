/*
 * Leads from scene start to the cloud read through a chain of callbacks: Awake subscribes and
 * starts the runtime, a successful sign-in opens the saved game, and the answer to that is handed
 * to the progress store. The callbacks hold a Ref and test it, since this component may be gone
 * when they arrive.
 */
#include "game/progress/MobileServicesInitializer.h"

#include "engine/core/Object.h"
#include "game/level/GameManager.h"
#include "game/progress/SaveControl.h"

void MobileServicesInitializer::Awake() {
    // Sign-in answers arrive later, often after the first level has replaced the scene.
    qv::Object::DontDestroyOnLoad(&gameObject());
    // Hidden at once and shown again only when a sign-in starts, so the desktop or an already
    // initialised runtime goes on without the overlay.
    if (qv::GameObject* canvas = qv::GameObject::FindWithTag("LoadingCanvas")) {
        loadingCanvas = canvas;
        canvas->SetActive(false);
        qv::Object::DontDestroyOnLoad(canvas);
    }
    GameServices& services = GameServices::Current();
    if (!GameManager::IS_MOBILE || services.IsRuntimeInitialised()) return;
    if (loadingCanvas) loadingCanvas->SetActive(true);
    qv::Ref<MobileServicesInitializer> self(this);
    // Both handlers are added before InitialiseRuntime, which starts the sign-in: an answer raised
    // during that call would otherwise be missed.
    subscribed_ = &services;
    succeededHandler_ = services.signInSucceeded.Add([self] {
        if (self) self->OnUserLoginSucceeded();
    });
    failedHandler_ = services.signInFailed.Add([self] {
        if (self) self->OnUserLoginFailed();
    });
    services.InitialiseRuntime();
}

void MobileServicesInitializer::OnDestroy() {
    // The services outlive the scene: they must not call a component that is gone.
    if (subscribed_ && subscribed_ == &GameServices::Current()) {
        subscribed_->signInSucceeded.Remove(succeededHandler_);
        subscribed_->signInFailed.Remove(failedHandler_);
    }
    subscribed_ = nullptr;
}

void MobileServicesInitializer::OnUserLoginSucceeded() {
    SaveControl* store = SaveControl::instance.get();
    if (!store) return;
    qv::Ref<MobileServicesInitializer> self(this);
    store->cloudSave->OpenSavedGame([self](GameServices::SavedGame savedGame, std::string error) {
        if (self) self->OpenSavedGameCallback(savedGame, error);
    });
}

void MobileServicesInitializer::OnUserLoginFailed() { HideLoadingCanvas(); }

void MobileServicesInitializer::OpenSavedGameCallback(GameServices::SavedGame savedGame, const std::string& error) {
    HideLoadingCanvas();
    if (!error.empty()) return; // no cloud copy in this run
    SaveControl* store = SaveControl::instance.get();
    if (!store) return;
    // CloudSaveControl::ReadSavedGame returns at once while this is empty, so it is set before the
    // read is tried.
    store->cloudSave->savedGame = savedGame;
    store->TryReadCloud();
}

void MobileServicesInitializer::HideLoadingCanvas() {
    if (loadingCanvas) loadingCanvas->SetActive(false);
}
