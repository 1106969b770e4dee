#include <cstdio>

#include "app/Commands.h"

// Filled by the issue that builds this command.
int RunSounds(const Args&) {
    std::fputs("quorvane sounds: not available yet\n", stderr);
    return 2;
}
