/*
 * Queues the answer to each runtime sign-in and saved-game call as a closure that Deliver runs
 * later, oldest first. The scripted results and error texts are read when the closure runs, not
 * when the call is made, so a test can change them in between. InitialiseClient takes effect at
 * once.
 */
#include "game/platform/FakeGameServices.h"

void FakeGameServices::InitialiseRuntime() {
    ++runtimeInitialisations;
    pending_.push_back([this] { (signInWorks ? signInSucceeded : signInFailed).Invoke(); });
}

void FakeGameServices::InitialiseClient() {
    ++clientInitialisations;
    clientInitialised = signInWorks;
}

void FakeGameServices::OpenSavedGame(const std::string& name, OpenCallback done) {
    pending_.push_back([this, name, done] {
        if (!openError.empty()) return done(SavedGame{}, openError);
        // Each successful open gets a new revision, which ends the one before: after two opens,
        // revision 2 passes IsOpen and revision 1 does not.
        openRevision_ = ++revisions_;
        done(SavedGame{name, openRevision_}, "");
    });
}

bool FakeGameServices::IsOpen(const SavedGame& savedGame) const {
    return savedGame && savedGame.revision == openRevision_;
}

void FakeGameServices::Write(const SavedGame& savedGame, const Bytes& data, WriteCallback done) {
    pending_.push_back([this, savedGame, data, done] {
        if (!writeError.empty()) return done(savedGame, writeError);
        cloud[savedGame.name] = data;
        writes.push_back(data);
        done(savedGame, "");
    });
}

void FakeGameServices::Read(const SavedGame& savedGame, ReadCallback done) {
    pending_.push_back([this, savedGame, done] {
        if (!readError.empty()) return done(savedGame, {}, readError);
        auto found = cloud.find(savedGame.name);
        // A name that was never written reads as empty data without an error.
        done(savedGame, found == cloud.end() ? Bytes{} : found->second, "");
    });
}

bool FakeGameServices::Deliver() {
    if (pending_.empty()) return false;
    std::function<void()> next = std::move(pending_.front());
    // Taken off the queue before it runs, because the callback may queue requests of its own.
    pending_.pop_front();
    next();
    return true;
}

void FakeGameServices::DeliverAll() {
    // Bounded: a callback that keeps asking would otherwise never end.
    for (int i = 0; i < 1000 && Deliver(); ++i) {}
}
