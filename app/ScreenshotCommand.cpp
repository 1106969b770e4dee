#include <cstdio>

#include "app/Commands.h"

// Filled by the issue that builds this command.
int RunScreenshot(const Args&) {
    std::fputs("quorvane screenshot: not available yet\n", stderr);
    return 2;
}
