#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Commands.h"

// The options of one subcommand: a table of "--name VALUE" entries, each with a function that
// takes the value (false when it is not acceptable). Adding an option is one AddOption call.
class CommandLine {
public:
    enum class Outcome { Run, Help, Bad };
    using Apply = std::function<bool(const std::string& value)>;

    CommandLine(std::string usage, std::string summary);

    void AddOption(std::string name, std::string valueName, std::string help, Apply apply);
    // An option that may be given more than once (each value is applied); any other option
    // given twice is a bad argument, rather than the last one silently winning.
    void AllowRepeat(const std::string& name);
    // An option that takes no value ("--name" alone).
    void AddFlag(std::string name, std::string help, std::function<void()> set);
    // Reads every argument; on a bad one prints why and the usage to stderr.
    Outcome Parse(const Args& args);
    void PrintHelp() const;

    static bool ParseSize(const std::string& text, int& width, int& height);
    static bool ParseCount(const std::string& text, int& out);
    // A count from 0 to `max`.
    static bool ParseCount(const std::string& text, int& out, int max);
    // A folder for the player's data: anything but an existing file (a missing one is made
    // when first written). Says why on stderr when refused.
    static bool CheckDataFolder(const std::string& path);
    // Whether `path` ends in `extension` (".png"), in any letter case.
    static bool HasExtension(const std::string& path, const std::string& extension);

private:
    struct Option {
        std::string name, valueName, help;
        Apply apply;
        bool flag = false;
        bool repeatable = false;
    };
    const Option* Find(const std::string& name) const;
    Outcome Bad(const std::string& why) const;

    std::string usage_, summary_;
    std::vector<Option> options_;
};
