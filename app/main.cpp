#include <cstdio>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>

#include "app/Commands.h"
#include "engine/audio/SdlAudioBackend.h"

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

int Run(int argc, char** argv) {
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

} // namespace

// Each command has let go of what it opened by the time it returns; SDL_Quit then shuts down
// what SDL itself started on the way (its event and timer state, the D-Bus connection it
// opens with a window on X11). Not after play has left the sound device to the process's end:
// SDL_Quit would close it and wait about 60 ms for its thread, which the end of the process
// stops anyway.
int main(int argc, char** argv) {
    int status = Run(argc, argv);
    if (!qv::SdlAudioBackend::DeviceLeftForExit()) SDL_Quit();
    return status;
}
