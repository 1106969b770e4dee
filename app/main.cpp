#include <cstdio>
#include <cstring>
#include <string>

#include "app/Commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const Args&);
    const char* summary;
};

const Command kCommands[] = {
    {"play", RunPlay, "play in a window (the default)"},
    {"sim", RunSim, "play one level headless with scripted actions; JSON state out"},
    {"screenshot", RunScreenshot, "render a scene offscreen to a PNG file"},
    {"sounds", RunSounds, "write every sound and music track as WAV files"},
    {"solve", RunSolve, "search the shortest sequence of placements that wins a level"},
    {"validate", RunValidate, "solve every level of the catalogue and win it in the game scene"},
    {"generate", RunGenerate, "candidate levels with one shortest win and a tempting wrong first move"},
};

void PrintUsage() {
    std::puts("usage: quorvane [COMMAND] [OPTIONS]\n\ncommands:");
    for (const Command& c : kCommands) std::printf("  %-12s %s\n", c.name, c.summary);
    std::puts("\n'quorvane COMMAND --help' describes a command's options; 'quorvane --version' prints the version.");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return RunPlay({});
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage();
        return 0;
    }
    if (name == "--version") {
        std::printf("quorvane %s\n", QUORVANE_VERSION);
        return 0;
    }
    Args args(argv + 2, argv + argc);
    if (name.rfind("--", 0) == 0) return RunPlay(Args(argv + 1, argv + argc));
    for (const Command& c : kCommands)
        if (name == c.name) return c.run(args);
    std::fprintf(stderr, "quorvane: unknown command '%s'\n", name.c_str());
    PrintUsage();
    return 2;
}
