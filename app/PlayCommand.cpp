#include <cstdio>

#include "app/Commands.h"

// Filled by the issue that builds this command.
int RunPlay(const Args&) {
    std::fputs("quorvane play: not available yet\n", stderr);
    return 2;
}
