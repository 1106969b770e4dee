/* Preloaded by render_bench into the programs it starts: the first SDL_RenderPresent reports the
 * moment it returned (CLOCK_MONOTONIC, in nanoseconds) on the file descriptor that
 * QUORVANE_PRESENT_FD names, so the time from a program's spawn to its first frame on screen is
 * measured the same way for every program, without a line of theirs. Written in C so that it
 * brings no library of its own (a C++ probe made every program load the C++ runtime, which
 * quorvane has linked in and the bare program does not use). */
#define _GNU_SOURCE
#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef void (*Present)(SDL_Renderer*);

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static Present real;
    static int reported;
    if (!real) real = (Present)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    if (__atomic_exchange_n(&reported, 1, __ATOMIC_SEQ_CST)) return;
    const char* fd = getenv("QUORVANE_PRESENT_FD");
    if (!fd) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    const int out = atoi(fd);
    if (write(out, &ns, sizeof ns) == sizeof ns) close(out);
}
