#include "game/progress/CloudSaveControl.h"

#include "engine/core/Log.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/progress/SaveControl.h"

namespace {

// The live store's channel, looked up when a callback arrives: the store may be gone by then.
CloudSaveControl* Channel() {
    SaveControl* store = SaveControl::instance.get();
    return store ? store->cloudSave.get() : nullptr;
}

void WriteDone(GameServices::SavedGame, const std::string& error) {
    if (error.empty()) qv::Log::Info("Clodu save: Saved game data has been written successfully!");
    else qv::Log::Error("Clodu save: Writing saved game data failed with error: " + error);
}

void ReadDone(GameServices::SavedGame, const GameServices::Bytes& data, const std::string& error) {
    if (!error.empty()) {
        qv::Log::Error("Reading saved game data failed with error: " + error);
        return;
    }
    qv::Log::Info("Saved game data has been retrieved successfully!");
    if (data.empty()) {
        qv::Log::Info("The saved game has no data!");
        return;
    }
    SaveControl* store = SaveControl::instance.get();
    // A block that is not a progress record is logged by the merge and changes nothing.
    if (!store || !store->ProcessDataFromCloud(data)) return;
    // The better copy was taken: open the first level not yet won, where a level select exists
    // to open it (the read may complete in a scene without one; then the player goes on).
    if (GameManager::instance && LevelSelectMenu::instance)
        LevelSelectMenu::instance->ClickLevel(store->LastWonLevel());
}

} // namespace

void CloudSaveControl::OpenSavedGame(GameServices::OpenCallback callback) {
    GameServices& services = GameServices::Current();
    if (savedGame && services.IsOpen(savedGame)) return;
    services.OpenSavedGame(SAVED_GAME_NAME, std::move(callback));
}

void CloudSaveControl::SaveCloud(const std::vector<uint8_t>& data, bool reopenIfNeeded) {
    if (!savedGame) return;
    GameServices& services = GameServices::Current();
    if (!services.IsOpen(savedGame)) {
        if (!reopenIfNeeded) {
            qv::Log::Info("Clodu save: Saved game not opened for write, not reopening");
            return;
        }
        qv::Log::Info("Clodu save: Saved game not opened for write, reopening");
        cachedDataToSave = data;
        OpenSavedGame([](GameServices::SavedGame reopened, std::string error) {
            if (CloudSaveControl* channel = Channel()) channel->RetrySave(reopened, error);
        });
        return;
    }
    services.Write(savedGame, data, WriteDone);
}

void CloudSaveControl::RetrySave(GameServices::SavedGame reopened, const std::string& error) {
    if (!error.empty()) return;
    savedGame = reopened;
    SaveCloud(cachedDataToSave, false);
}

void CloudSaveControl::ReadSavedGame() {
    if (!savedGame) return;
    GameServices& services = GameServices::Current();
    if (!services.IsOpen(savedGame)) {
        qv::Log::Info("You must open the saved game before reading its data.");
        return;
    }
    services.Read(savedGame, ReadDone);
}
