#pragma once

#include <string>
#include <vector>

#include "game/platform/GameServices.h"

// The desktop's game services: no sign-in and no cloud, and the unlocked achievements kept in
// the data folder ("achievements.json", written atomically like the save) and listed by the
// options menu's achievements panel.
class DesktopGameServices : public GameServices {
public:
    static constexpr const char* FILE_NAME = "achievements.json";

    bool IsRuntimeInitialised() const override { return false; }
    void InitialiseRuntime() override {}
    void OpenSavedGame(const std::string&, OpenCallback) override {}
    bool IsOpen(const SavedGame&) const override { return false; }
    void Write(const SavedGame&, const Bytes&, WriteCallback) override {}
    void Read(const SavedGame&, ReadCallback) override {}

    // Adds the id to the file (once); a file that cannot be read is reported and kept aside,
    // and a write that fails is reported and leaves the old file whole.
    void UnlockAchievement(const std::string& id) override;
    bool IsClientInitialised() const override { return true; }
    void ShowAchievementsScreen() override {}
    void InitialiseClient() override {}
    std::vector<std::string> UnlockedAchievements() const override;
};
