#pragma once

// What the random-play tools (soak, differential) share: their `--NAME VALUE` command line and
// the level files they play.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace random_play {

// Reads the arguments as `--NAME VALUE` pairs and hands each to `take(flag, value, number)`,
// `number` being the value as a whole number of at least 0, or -1 when it is not one. False when
// a flag has no value or `take` refuses a pair.
template <class Take>
bool ParsePairs(int argc, char** argv, Take take) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        const bool isNumber = !value.empty() && *end == '\0' && number >= 0;
        if (!take(flag, value, isNumber ? number : -1L)) return false;
    }
    return argc % 2 == 1;
}

// Every level file (NAME.json) of the folder, sorted by path; none when it cannot be read.
inline std::vector<std::string> LevelFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The level files of `folder`; when there are none, the tool says so on stderr.
inline std::vector<std::string> LevelFilesOrSay(const char* tool, const std::string& folder) {
    std::vector<std::string> files = LevelFiles(folder);
    if (files.empty()) std::fprintf(stderr, "%s: no level files in %s\n", tool, folder.c_str());
    return files;
}

} // namespace random_play
