/*
 * Builds the options of one headless run and passes them to the simulator, which writes to the
 * standard streams and supplies the exit status. Arguments go through two passes: the first sets
 * the switches listed in kFlags and copies the rest to a second list, which CommandLine then
 * parses with its own table. Checks that involve more than one option come after both passes,
 * before any content is read.
 */
#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/AssetsFolder.h"
#include "app/Commands.h"
#include "engine/core/Application.h"
#include "engine/ui/TextLibraries.h"
#include "game/sim/Simulator.h"

namespace {

// A switch and the SimOptions member it sets. The member pointer lets one table serve the
// matching, the setting and the help, so a new switch needs just a new row.
struct Flag {
    const char* name;
    const char* help;
    bool SimOptions::*field;
};

const Flag kFlags[] = {
    {"--trace", "print the state after opening and after every action, one JSON object a line",
     &SimOptions::trace},
    {"--log", "add every line logged since the level opened (\"log\")", &SimOptions::log},
    {"--progress", "add the progress store's figures and the level select (\"progress\", \"levelSelect\")", &SimOptions::progress},
    {"--fixed-step", "step every frame by 1/60 s instead of fast-forwarding", &SimOptions::fixedStep},
    {"--pointer", "play place X Y as a drag of the pointer from the tower button", &SimOptions::pointer},
};

// Accepts decimal digits only, so signs and spaces are refused. The limit of 19 digits rules out
// overflow without a check in the loop: the largest such number, 9999999999999999999, is below the
// 64-bit maximum of 18446744073709551615. "42" builds up as 4, then 4 * 10 + 2. The output is
// written only on success.
bool ParseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 19) return false;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    out = value;
    return true;
}

} // namespace

// quorvane sim: plays one level headless with scripted actions and prints its state as JSON.
int RunSim(const Args& args) {
    SimOptions options;
    options.assets = AssetsFolder::Default();
    CommandLine line(
        "quorvane sim (--level FILE | --scene NAME) [--actions \"A; A; ...\"] [--trace] [--log]\n"
        "             [--progress] [--seed N] [--fixed-step] [--platform desktop|android|ios]\n"
        "             [--data-dir DIR] [--catalogue FILE] [--levels DIR] [--pointer]",
        "Plays one level with no window and no sound through the real level controller, tray and\n"
        "board, and prints its state as JSON. Actions: place X Y, drop WX WY, undo, restart,\n"
        "wait S, key K (K: Return Escape Backspace Up Down Left Right W A S D P O), click NAME (an\n"
        "interface object shown, e.g. MenuButton).");
    line.AddOption("--level", "FILE", "play this level file",
                   [&](const std::string& v) { options.levelFile = v; return !v.empty(); });
    line.AddOption("--scene", "NAME", "play the catalogue's level of this scene name",
                   [&](const std::string& v) { options.scene = v; return !v.empty(); });
    // An empty text is accepted here, unlike for the other text options.
    line.AddOption("--actions", "\"A; A\"", "the actions, separated by ';'",
                   [&](const std::string& v) { options.actions = v; return true; });
    line.AddOption("--seed", "N", "seed of the random numbers (default 1)",
                   [&](const std::string& v) { return ParseSeed(v, options.seed); });
    line.AddOption("--platform", "NAME", "desktop (default), android or ios",
                   [&](const std::string& v) { return qv::Application::ParsePlatform(v, options.platform); });
    line.AddOption("--data-dir", "DIR", "progress folder (default: a temporary one, removed at exit)",
                   [&](const std::string& v) { options.dataDir = v; return CommandLine::CheckDataFolder(v); });
    line.AddOption("--catalogue", "FILE", "the catalogue instead of assets/catalogue.json",
                   [&](const std::string& v) { options.catalogue = v; return !v.empty(); });
    line.AddOption("--levels", "DIR", "search DIR for level files before assets/levels (repeatable)",
                   [&](const std::string& v) { options.levelDirs.push_back(v); return !v.empty(); });
    // Without this a second --levels would be a bad argument. It must follow the AddOption call
    // that creates the entry; the folders are kept in the order given.
    line.AllowRepeat("--levels");
    line.AddOption("--assets", "DIR", "the assets folder (default: the game's own)",
                   [&](const std::string& v) { options.assets = v; return !v.empty(); });

    // The switches take no value; they are picked out before the valued options are read.
    Args valued;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Help is answered in this pass because the switches are not in the CommandLine table, so
        // PrintHelp alone would leave them out. The format matches the one PrintHelp uses, to keep
        // the columns aligned.
        if (a == "--help" || a == "-h") {
            line.PrintHelp();
            for (const Flag& f : kFlags) std::printf("  %-22s %s\n", f.name, f.help);
            return 0;
        }
        bool isFlag = false;
        for (const Flag& f : kFlags)
            if (a == f.name) {
                // The option's own member records that the switch was seen, so a second one finds
                // it already true and ends the command.
                if (options.*f.field) {
                    std::fprintf(stderr, "%s is given more than once\n", f.name);
                    return 2;
                }
                options.*f.field = true;
                isFlag = true;
            }
        if (isFlag) continue;
        // An argument such as "--trace=1" matches no switch name, so it lands here and Parse
        // refuses it as unknown.
        valued.push_back(a);
        // An option without '=' takes its value along now, so that the value is not examined as a
        // switch: in "--data-dir --log" the second word is the folder's name. With "--level=FILE"
        // the value is already inside the argument, and nothing more is taken.
        if (a.starts_with("--") && a.find('=') == std::string::npos && i + 1 < args.size())
            valued.push_back(args[++i]);
    }
    switch (line.Parse(valued)) {
    case CommandLine::Outcome::Help: return 0;
    case CommandLine::Outcome::Bad: return 2;
    case CommandLine::Outcome::Run: break;
    }
    // The two tests are equal when both options are missing or both are given, and either case is
    // refused.
    if (options.levelFile.empty() == options.scene.empty()) {
        std::fputs("quorvane sim needs exactly one of --level FILE and --scene NAME\n", stderr);
        return 2;
    }
    // The text libraries open on a worker while the content is read.
    qv::TextLibraries::BeginOpening();
    return Simulator::Run(options, std::cout, std::cerr);
}
