/*
 * Moves a new thread off the caller's processor by removing that processor from the caller's own
 * allowed set; every early return leaves the thread's affinity unchanged.
 */
#include "engine/core/ThreadPlacement.h"

#include <pthread.h>
#include <sched.h>

namespace qv {

void PlaceBesideThisThread(std::thread& thread) {
    if (!thread.joinable()) return;
    const int here = sched_getcpu();
    cpu_set_t allowed;
    if (here < 0 || pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0) return;
    if (CPU_COUNT(&allowed) < 2 || !CPU_ISSET(here, &allowed)) return;
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

} // namespace qv
