#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

// The platform's game services: player sign-in, saved games in the cloud and achievements.
// Phones and tablets have them; the desktop keeps achievements in the data folder; a build
// without services does nothing. Callbacks always arrive on the game's main thread.
class GameServices {
public:
    using Bytes = std::vector<uint8_t>;
    // An opened saved game, as the service names it; empty is none.
    struct SavedGame {
        std::string name;
        int64_t revision = 0;
        explicit operator bool() const { return !name.empty(); }
    };
    using OpenCallback = std::function<void(SavedGame, std::string error)>;
    using WriteCallback = std::function<void(SavedGame, std::string error)>;
    using ReadCallback = std::function<void(SavedGame, Bytes data, std::string error)>;

    virtual ~GameServices() = default;

    // Start-up: the runtime, whose initialisation starts the sign-in; afterwards exactly one of
    // the two events is raised.
    virtual bool IsRuntimeInitialised() const = 0;
    virtual void InitialiseRuntime() = 0;
    qv::Event<> signInSucceeded;
    qv::Event<> signInFailed;

    // Saved games (the service resolves conflicts between devices itself).
    virtual void OpenSavedGame(const std::string& name, OpenCallback done) = 0;
    virtual bool IsOpen(const SavedGame& savedGame) const = 0;
    virtual void Write(const SavedGame& savedGame, const Bytes& data, WriteCallback done) = 0;
    virtual void Read(const SavedGame& savedGame, ReadCallback done) = 0;

    // Achievements: fire and forget.
    virtual void UnlockAchievement(const std::string& id) = 0;
    virtual bool IsClientInitialised() const = 0;
    virtual void ShowAchievementsScreen() = 0;
    virtual void InitialiseClient() = 0;
    // The achievements this device knows to be unlocked, for a list of its own (the desktop's);
    // empty where the service shows its own screen.
    virtual std::vector<std::string> UnlockedAchievements() const { return {}; }

    // The services in use: the desktop's unless set.
    static GameServices& Current();
    // Tests and other builds put theirs in; none goes back to the desktop's.
    static void Set(std::shared_ptr<GameServices> services);
};
