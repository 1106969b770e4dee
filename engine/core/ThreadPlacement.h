#pragma once

#include <thread>

namespace qv {

// Asks the system to run `thread`, just made, on another processor than the calling thread's.
// Left to itself a new thread may be queued on its creator's processor and wait there until the
// creator blocks (seen on virtual machines: at a start, work handed to a thread then waited
// milliseconds for the window to open). Does nothing where the process has one processor.
void PlaceBesideThisThread(std::thread& thread);

} // namespace qv
