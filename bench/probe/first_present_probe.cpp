// Preloaded by render_bench into the programs it starts: the first SDL_RenderPresent reports the
// moment it returned (CLOCK_MONOTONIC, in nanoseconds) on the file descriptor that
// QUORVANE_PRESENT_FD names, so the time from a program's spawn to its first frame on screen is
// measured the same way for every program, without a line of theirs.
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static std::atomic<bool> reported{false};
    if (real) real(renderer);
    if (reported.exchange(true)) return;
    const char* fd = std::getenv("QUORVANE_PRESENT_FD");
    if (!fd) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const int out = std::atoi(fd);
    if (write(out, &ns, sizeof ns) == sizeof ns) close(out);
}
