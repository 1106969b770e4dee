#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/platform/GameServices.h"

// Game services for tests, played as a phone's would be: a sign-in that succeeds or fails, saved
// games kept by name, and every achievement request recorded in order. Like the real service,
// it answers later: callbacks wait until Deliver() (or DeliverAll()) hands them over.
class FakeGameServices : public GameServices {
public:
    // Scripted answers.
    bool signInWorks = true;
    std::string openError, readError, writeError;
    // The cloud: saved games by name.
    std::map<std::string, Bytes> cloud;

    // What was asked.
    std::vector<std::string> unlockRequests;
    std::vector<Bytes> writes;
    int runtimeInitialisations = 0;
    int screensShown = 0;
    int clientInitialisations = 0;

    bool IsRuntimeInitialised() const override { return runtimeInitialisations > 0; }
    void InitialiseRuntime() override;
    void OpenSavedGame(const std::string& name, OpenCallback done) override;
    bool IsOpen(const SavedGame& savedGame) const override;
    void Write(const SavedGame& savedGame, const Bytes& data, WriteCallback done) override;
    void Read(const SavedGame& savedGame, ReadCallback done) override;
    void UnlockAchievement(const std::string& id) override { unlockRequests.push_back(id); }
    bool IsClientInitialised() const override { return clientInitialised; }
    void ShowAchievementsScreen() override { ++screensShown; }
    void InitialiseClient() override;

    // The service closes the open saved game (as a phone does after a while in the background).
    void CloseSavedGame() { openRevision_ = -1; }
    // Hands over the oldest waiting callback; false when none waits.
    bool Deliver();
    // Hands over callbacks until none waits (also those that the delivered ones cause).
    void DeliverAll();
    size_t waiting() const { return pending_.size(); }

private:
    bool clientInitialised = false;
    int64_t openRevision_ = -1;
    int64_t revisions_ = 0;
    std::deque<std::function<void()>> pending_;
};
