// save_kill: kills a process that saves progress with SIGKILL at random moments, over and
// over, and checks after each kill that the next start loads the save, loses no progress that
// was saved and leaves no temporary file behind.
//
//   save_kill [--kills N] [--seed S] [--max-delay-us U] [--dir DIR]
//
// Each round starts this program again as a saver (--saver DIR): it opens the progress store
// of the real catalogue in DIR, reports what it loaded, then wins one more level and saves,
// again and again, reporting each save once it has returned. The parent kills it a random time
// after its first save and reads the last save it was told of: the next saver must load at
// least that much. Exit status 0 when every round passed, 1 when one failed, 2 on bad
// arguments.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFileWriter.h"
#include "game/content/Catalogue.h"
#include "game/progress/SaveControl.h"

namespace {

// What a saver found at its start.
struct StartReport {
    long towersBuild = -1;
    int temporariesBefore = 0;
    int temporariesAfter = 0;
    bool loadFailed = false;
    bool consistent = false;
};

// Level k - 1 is won by save k, and the language follows k, so a loaded record shows whether
// it is whole: every level below its tower count won, none above, the language that goes with it.
void ApplySave(SaveControl& store, long k) {
    int32_t level = static_cast<int32_t>((k - 1) % SaveControl::LEVEL_SLOTS);
    store.UpdateSaveStatus(level, -1, -1, -1, static_cast<int32_t>(k % 13), true);
    store.TowersBuild(static_cast<int32_t>(k));
    store.Save();
}

bool IsConsistent(const PlayerData& data) {
    long t = data.towersBuild;
    if (t < 0 || data.towersUsedToWin.size() < static_cast<size_t>(SaveControl::LEVEL_SLOTS)) return false;
    long won = std::min<long>(t, SaveControl::LEVEL_SLOTS);
    for (long j = 0; j < SaveControl::LEVEL_SLOTS; ++j)
        if ((data.towersUsedToWin[static_cast<size_t>(j)] == 1) != (j < won)) return false;
    return data.languageChosen == (t == 0 ? -1 : static_cast<int32_t>(t % 13));
}

int CountTemporaries(const std::string& folder, const std::string& saveName) {
    std::string prefix = qv::AtomicFileWriter::TemporaryPrefix(saveName);
    int count = 0;
    std::error_code code;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code))
        if (entry.path().filename().string().starts_with(prefix)) ++count;
    return count;
}

void Say(const std::string& line) {
    std::string text = line + "\n";
    const char* at = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) std::_Exit(3);
        at += n;
        left -= static_cast<size_t>(n);
    }
}

int RunSaver(const std::string& folder) {
    qv::EngineOptions options;
    options.logToStderr = false;
    options.readEnvironment = false;
    qv::Engine engine(options);
    engine.application.persistentDataPath = folder;
    auto* log = static_cast<qv::CaptureSink*>(engine.log.AddSink(std::make_unique<qv::CaptureSink>()));
    std::string error;
    auto catalogue = Catalogue::Read(std::string(QUORVANE_ASSETS) + "/catalogue.json", error);
    if (!catalogue) {
        std::fprintf(stderr, "save_kill: %s\n", error.c_str());
        return 2;
    }
    qv::GameObject* object = qv::GameObject::Create("SaveControl");
    object->SetActive(false);
    SaveControl* store = object->AddComponent<SaveControl>();
    store->app = catalogue->app.get();
    store->SetSaveVersion("1");
    object->SetActive(true);

    StartReport report;
    std::string saveName = store->SaveFileName();
    report.temporariesBefore = CountTemporaries(folder, saveName);
    store->Load();
    report.temporariesAfter = CountTemporaries(folder, saveName);
    report.loadFailed = log->Contains("Failed to load player info");
    PlayerData loaded = store->GetPlayerData();
    report.towersBuild = loaded.towersBuild;
    report.consistent = IsConsistent(loaded);
    Say("start " + std::to_string(report.towersBuild) + " " + std::to_string(report.temporariesBefore) +
        " " + std::to_string(report.temporariesAfter) + " " + std::to_string(report.loadFailed) + " " +
        std::to_string(report.consistent));
    for (long k = report.towersBuild + 1;; ++k) {
        ApplySave(*store, k);
        if (log->Contains("Failed to save player info")) {
            Say("save-failed " + std::to_string(k));
            return 1;
        }
        Say("saved " + std::to_string(k));
    }
}

// The lines a saver writes, read with a time limit so a saver that hangs fails the round.
class SaverLines {
public:
    explicit SaverLines(int fd) : fd_(fd) {}

    std::optional<std::string> Next(int timeoutMs) {
        for (;;) {
            size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd waiting{fd_, POLLIN, 0};
            int ready = ::poll(&waiting, 1, timeoutMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return std::nullopt;
            char chunk[4096];
            ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    int fd_;
    std::string buffer_;
};

struct Saver {
    pid_t pid = -1;
    int fd = -1;
};

Saver StartSaver(const std::string& self, const std::string& folder) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execl(self.c_str(), self.c_str(), "--saver", folder.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

void Stop(Saver& saver) {
    if (saver.pid > 0) {
        ::kill(saver.pid, SIGKILL);
        int status = 0;
        ::waitpid(saver.pid, &status, 0);
    }
    saver.pid = -1;
}

std::optional<StartReport> ReadStart(SaverLines& lines) {
    // A saver under the sanitizers on a busy machine can take seconds to start.
    std::optional<std::string> line = lines.Next(60000);
    StartReport r;
    int loadFailed = 0, consistent = 0;
    if (!line || std::sscanf(line->c_str(), "start %ld %d %d %d %d", &r.towersBuild, &r.temporariesBefore,
                             &r.temporariesAfter, &loadFailed, &consistent) != 5)
        return std::nullopt;
    r.loadFailed = loadFailed != 0;
    r.consistent = consistent != 0;
    return r;
}

struct Figures {
    int rounds = 0;
    int killsWithTemporaryLeft = 0;
    int temporariesRemoved = 0;
    long savesConfirmed = 0;
    int failures = 0;
};

// Checks what the next start found against the last save that was confirmed before the kill.
bool CheckStart(const StartReport& r, long confirmed, Figures& figures, int round) {
    std::string problem;
    if (r.loadFailed) problem = "the save didn't load";
    else if (!r.consistent) problem = "the loaded record is not whole";
    else if (r.towersBuild < confirmed) problem = "progress was lost";
    else if (r.towersBuild > confirmed + 1) problem = "the save holds more than was ever written";
    else if (r.temporariesAfter != 0) problem = "temporary files were left after the start";
    if (r.temporariesBefore > 0) {
        ++figures.killsWithTemporaryLeft;
        figures.temporariesRemoved += r.temporariesBefore - r.temporariesAfter;
    }
    if (problem.empty()) return true;
    std::fprintf(stderr, "round %d: %s (confirmed %ld, loaded %ld, temporaries %d then %d)\n", round,
                 problem.c_str(), confirmed, r.towersBuild, r.temporariesBefore, r.temporariesAfter);
    ++figures.failures;
    return false;
}

struct Options {
    int kills = 1000;
    unsigned seed = std::random_device{}();
    int maxDelayUs = 20000;
    std::string dir;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        char* end = nullptr;
        long number = std::strtol(value.c_str(), &end, 10);
        bool isNumber = !value.empty() && *end == '\0' && number >= 0 && number <= 100000000;
        if (flag == "--dir") options.dir = value;
        else if (!isNumber) return false;
        else if (flag == "--kills") options.kills = static_cast<int>(number);
        else if (flag == "--seed") options.seed = static_cast<unsigned>(number);
        else if (flag == "--max-delay-us") options.maxDelayUs = static_cast<int>(number);
        else return false;
    }
    return true;
}

int RunKills(const Options& options) {
    std::string folder = options.dir;
    bool ownFolder = folder.empty();
    if (ownFolder) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-save-kill-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("save_kill: mkdtemp");
            return 1;
        }
        folder = pattern;
    }
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::mt19937 random(options.seed);
    std::uniform_int_distribution<int> delay(0, options.maxDelayUs);
    Figures figures;
    long confirmed = 0;
    auto began = std::chrono::steady_clock::now();
    // One round more than kills: the last start only checks what the last kill left.
    for (int round = 0; round <= options.kills && figures.failures == 0; ++round) {
        Saver saver = StartSaver(self, folder);
        if (saver.pid < 0) {
            std::perror("save_kill: starting a saver");
            return 1;
        }
        SaverLines lines(saver.fd);
        std::optional<StartReport> start = ReadStart(lines);
        if (!start) {
            std::fprintf(stderr, "round %d: the saver didn't report its start\n", round);
            ++figures.failures;
        } else if (CheckStart(*start, confirmed, figures, round) && round < options.kills) {
            confirmed = start->towersBuild;
            std::optional<std::string> first = lines.Next(60000);
            if (first && first->starts_with("saved ")) {
                std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            }
            Stop(saver);
            ++figures.rounds;
            // Everything the saver said before it died: its last confirmed save counts.
            for (std::optional<std::string> line = first; line; line = lines.Next(0)) {
                if (line->starts_with("saved ")) {
                    confirmed = std::stol(line->substr(6));
                    ++figures.savesConfirmed;
                } else if (line->starts_with("save-failed")) {
                    std::fprintf(stderr, "round %d: a save failed\n", round);
                    ++figures.failures;
                }
            }
        }
        Stop(saver);
        ::close(saver.fd);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("save_kill: %d kills (seed %u, up to %d us after the first save), %ld saves confirmed, "
                "%d kills left a temporary file, %d temporary files removed at the next start, "
                "%d failures, %.1f s\n",
                figures.rounds, options.seed, options.maxDelayUs, figures.savesConfirmed,
                figures.killsWithTemporaryLeft, figures.temporariesRemoved, figures.failures, seconds);
    if (ownFolder && figures.failures == 0) std::filesystem::remove_all(folder);
    else if (figures.failures) std::fprintf(stderr, "save_kill: the folder is kept: %s\n", folder.c_str());
    return figures.failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--saver") return RunSaver(argv[2]);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: save_kill [--kills N] [--seed S] [--max-delay-us U] [--dir DIR]\n");
        return 2;
    }
    return RunKills(options);
}
