#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"
#include "game/level/TurnSubscribers.h"

class GameManager;

// The turn that follows each built tower, and its undo. Started when a tower lands, it waits
// while the build plays out, lets the subscribers act (creep first, then worms by their
// turnOrder), flips the switchable rocks, and once the turn has settled hands out the next
// tower. An undo dispatches the same subscribers back, in the same order. The level controller
// holds one and calls it; the turn's number and the subscriber lists are its own.
class TurnLoop {
public:
    // Number of the next turn; the first turn of a level is 0.
    int32_t turnId = 0;
    TurnSubscribers onNextTurn;
    TurnSubscribers onUndoTurn;
    // The running turn routine, or none.
    qv::RoutineHandle routine;

    // Starts the turn of a tower whose build takes `delay`, stopping one still running.
    void Start(GameManager& gm, float delay);
    // Stops the running turn routine, if any (an undo, a new level).
    void Stop(GameManager& gm);
    // The turn routine itself.
    qv::Routine Run(GameManager& gm, float delay);
    // The subscribers play turn `turnId`, which is then counted.
    void Next();
    // The last turn is taken back: its subscribers revert it.
    void Undo();
    // Subscribers in turn order: creep (and anything not a worm) first, in subscription order,
    // then worms by ascending turnOrder.
    static std::vector<TurnSubscribers::Subscriber> Sorted(const TurnSubscribers& list);

private:
    void Dispatch(const TurnSubscribers& list) const;
};
