#pragma once

#include <string>

#include <gtest/gtest.h>

#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// Parses `text` as a list of sim actions ("place 1 2; wait 2") and performs them in order, as
// `quorvane sim --actions` does; a list that does not parse fails the test that asked.
inline void PerformActions(Simulator& sim, const std::string& text) {
    std::string error;
    auto actions = SimAction::ParseList(text, error);
    ASSERT_TRUE(actions) << error;
    for (const SimAction& a : *actions) sim.Perform(a);
}
