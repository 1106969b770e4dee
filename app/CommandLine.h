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
    // An option that takes no value ("--name" alone).
    void AddFlag(std::string name, std::string help, std::function<void()> set);
    // Reads every argument; on a bad one prints why and the usage to stderr.
    Outcome Parse(const Args& args);
    void PrintHelp() const;

    static bool ParseSize(const std::string& text, int& width, int& height);
    static bool ParseCount(const std::string& text, int& out);

private:
    struct Option {
        std::string name, valueName, help;
        Apply apply;
        bool flag = false;
    };
    const Option* Find(const std::string& name) const;
    Outcome Bad(const std::string& why) const;

    std::string usage_, summary_;
    std::vector<Option> options_;
};
