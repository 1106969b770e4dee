#pragma once

#include "game/platform/GameServices.h"

// A build without game services: nobody signs in, nothing is saved in a cloud and no
// achievement goes anywhere. Callbacks are never called.
class NoGameServices : public GameServices {
public:
    bool IsRuntimeInitialised() const override { return false; }
    void InitialiseRuntime() override {}
    void OpenSavedGame(const std::string&, OpenCallback) override {}
    bool IsOpen(const SavedGame&) const override { return false; }
    void Write(const SavedGame&, const Bytes&, WriteCallback) override {}
    void Read(const SavedGame&, ReadCallback) override {}
    void UnlockAchievement(const std::string&) override {}
    bool IsClientInitialised() const override { return false; }
    void ShowAchievementsScreen() override {}
    void InitialiseClient() override {}
};
