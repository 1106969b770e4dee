#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/platform/GameServices.h"

// The cloud copy of the progress record: one saved game, opened after sign-in, written after
// every local save while it is open and read once to merge a better copy into local progress.
class CloudSaveControl {
public:
    static constexpr const char* SAVED_GAME_NAME = "My_Saved_Game";

    GameServices::SavedGame savedGame;

    // A saved game has been opened in this run.
    bool IsWorking() const { return static_cast<bool>(savedGame); }
    // Opens the saved game unless an open one is held (then `callback` is not called).
    void OpenSavedGame(GameServices::OpenCallback callback);
    void SaveCloud(const std::vector<uint8_t>& data, bool reopenIfNeeded);
    void RetrySave(GameServices::SavedGame reopened, const std::string& error);
    // Reads the cloud copy and hands a non-empty one to the progress store's merge.
    void ReadSavedGame();

private:
    std::vector<uint8_t> cachedDataToSave;
};
