#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built `quorvane sim` (or another command) as a user does: arguments, exit status,
// standard output and error.

namespace simrun {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Result {
    int status = -1;
    std::string out, err;
    std::vector<Json> lines; // stdout, one JSON object per line
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("quorvane-simcli-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// A scratch folder that is removed again when it goes out of scope, also when an assertion
// ends the test early; it is a path, so it is used as one.
struct ScratchFolder : fs::path {
    explicit ScratchFolder(const std::string& name) : fs::path(Scratch(name)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(*this, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

// Runs a shell command, appending its standard output to `out`; its exit status, -1 when it
// could not be run or did not exit.
inline int RunShell(const std::string& command, std::string& out) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    int raw = ::pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline Result Quorvane(const std::string& subcommand, const std::vector<std::string>& args) {
    static int run = 0;
    fs::path errFile = fs::temp_directory_path() /
                       ("quorvane-simcli-err-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    std::string command = Quote(QUORVANE_BINARY) + " " + subcommand;
    for (const auto& a : args) command += " " + Quote(a);
    command += " 2>" + Quote(errFile.string());
    Result r;
    r.status = RunShell(command, r.out);
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    fs::remove(errFile);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        Json j = Json::parse(line, nullptr, false);
        r.lines.push_back(j);
    }
    return r;
}

inline Result Sim(const std::vector<std::string>& args) { return Quorvane("sim", args); }

// What a terminal shows of a run: the exit status and standard output and error together.
struct Logged {
    int status = -1;
    std::string log;
};

// Runs `environment quorvane args` through the shell (`environment`: variable assignments or a
// command such as `env -u NAME`, quoted by the caller).
inline Logged RunWithLog(const std::string& environment, const std::vector<std::string>& args) {
    std::string command = environment + " " + Quote(QUORVANE_BINARY);
    for (const auto& a : args) command += " " + Quote(a);
    command += " 2>&1";
    Logged r;
    r.status = RunShell(command, r.log);
    return r;
}

} // namespace simrun
