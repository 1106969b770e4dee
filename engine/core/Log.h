#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Writes each line to standard error; warnings and errors carry a prefix.
class StderrSink : public LogSink {
public:
    explicit StderrSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
    void Write(const LogLine& line) override;

private:
    LogLevel minimum_;
};

class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    bool isOpen() const { return out_.is_open(); }
    void Write(const LogLine& line) override;

private:
    std::ofstream out_;
};

// Keeps every line in memory so tests and the simulator can read them back.
class CaptureSink : public LogSink {
public:
    void Write(const LogLine& line) override { lines.push_back(line); }
    bool Contains(std::string_view text) const;
    std::vector<std::string> Texts() const;
    void Clear() { lines.clear(); }

    std::vector<LogLine> lines;
};

// The engine's log: plain lines, handed to every sink.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    void Write(LogLevel level, std::string_view text);
    LogSink* AddSink(std::unique_ptr<LogSink> sink);
    void RemoveSink(LogSink* sink);
    void ClearSinks() { sinks_.clear(); }

private:
    std::vector<std::unique_ptr<LogSink>> sinks_;
};

std::string_view LevelPrefix(LogLevel level);

} // namespace qv
