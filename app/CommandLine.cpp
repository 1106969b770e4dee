/*
 * Turns an argument list into calls on a table of options. Commands register their entries first;
 * Parse then walks the arguments from left to right, looks up each name and hands the value to the
 * entry's function at once, so values read before a bad argument have already been applied. The
 * static helpers check texts for those functions, and the parsing ones leave their outputs alone
 * on failure.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <set>

CommandLine::CommandLine(std::string usage, std::string summary)
    : usage_(std::move(usage)), summary_(std::move(summary)) {}

void CommandLine::AddOption(std::string name, std::string valueName, std::string help, Apply apply) {
    options_.push_back({std::move(name), std::move(valueName), std::move(help), std::move(apply)});
}

void CommandLine::AddFlag(std::string name, std::string help, std::function<void()> set) {
    // The wrapper gives a flag the same Apply type as a valued option; it ignores the text and
    // never refuses.
    Apply apply = [set = std::move(set)](const std::string&) {
        set();
        return true;
    };
    options_.push_back({std::move(name), "", std::move(help), std::move(apply), true});
}

// Call this after AddOption, since it marks entries already in the table; an unknown name changes
// nothing.
void CommandLine::AllowRepeat(const std::string& name) {
    for (Option& o : options_)
        if (o.name == name) o.repeatable = true;
}

// The pointer goes into options_, so it holds only until another option is added.
const CommandLine::Option* CommandLine::Find(const std::string& name) const {
    for (const Option& o : options_)
        if (o.name == name) return &o;
    return nullptr;
}

CommandLine::Outcome CommandLine::Bad(const std::string& why) const {
    std::fprintf(stderr, "%s\nusage: %s ('--help' lists the options)\n", why.c_str(), usage_.c_str());
    return Outcome::Bad;
}

CommandLine::Outcome CommandLine::Parse(const Args& args) {
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return Outcome::Help;
        }
        std::string name = arg, value;
        bool inlineValue = false;
        // Splits at the first '=', so "--out=a=b" gives the name "--out" and the value "a=b".
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Option* option = Find(name);
        if (!option) return Bad("unknown option '" + arg + "'");
        // The name without its value goes into the set, so "--size 640x480" and "--size=800x600"
        // count as the same option.
        if (!given.insert(option->name).second && !option->repeatable)
            return Bad(option->name + " is given more than once");
        if (option->flag) {
            if (inlineValue) return Bad(name + " takes no value");
            option->apply(value);
            continue;
        }
        // The next argument is taken as the value even if it starts with dashes; ++i keeps the
        // loop from reading it again as a name.
        if (!inlineValue) {
            if (i + 1 >= args.size()) return Bad(name + " needs a value (" + option->valueName + ")");
            value = args[++i];
        }
        if (!option->apply(value)) return Bad("bad value for " + name + ": '" + value + "'");
    }
    return Outcome::Run;
}

void CommandLine::PrintHelp() const {
    std::printf("usage: %s\n\n%s\n\noptions:\n", usage_.c_str(), summary_.c_str());
    for (const Option& o : options_) {
        std::string left = o.name + " " + o.valueName;
        std::printf("  %-22s %s\n", left.c_str(), o.help.c_str());
    }
    std::printf("  %-22s %s\n", "--help", "show this help");
}

bool CommandLine::ParseCount(const std::string& text, int& out) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // In "12x" from_chars stops at the 'x', which leaves end short of the text; empty and
    // overflowing texts set error.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return false;
    out = value;
    return true;
}

bool CommandLine::ParseCount(const std::string& text, int& out, int max) {
    int value = 0;
    if (!ParseCount(text, value) || value > max) return false;
    out = value;
    return true;
}

bool CommandLine::CheckDataFolder(const std::string& path) {
    std::error_code ec;
    if (path.empty()) return false;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec)) {
        std::fprintf(stderr, "'%s' is a file, not a folder\n", path.c_str());
        return false;
    }
    return true;
}

bool CommandLine::HasExtension(const std::string& path, const std::string& extension) {
    // Refuses a bare ".png" and keeps the subtraction below from reaching before the start of the
    // path.
    if (path.size() <= extension.size()) return false;
    return std::equal(extension.begin(), extension.end(), path.end() - static_cast<long>(extension.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

bool CommandLine::ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // "1280x720" splits into 1280 and 720; in "1280x720x2" the second part is "720x2", which
    // ParseCount refuses.
    if (!ParseCount(text.substr(0, x), w) || !ParseCount(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}
