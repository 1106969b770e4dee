/*
 * Builds a line from a level and a text and hands it to the log's sinks in the order they were
 * added. The static calls look up the current engine first and go through its log. Prefixes are
 * put on by the sinks that print, so a captured line keeps its bare text.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Engine.h"

namespace qv {

std::string_view LevelPrefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

void StderrSink::Write(const LogLine& line) {
    if (line.level < minimum_) return;
    std::cerr << LevelPrefix(line.level) << line.text << '\n';
}

FileSink::FileSink(const std::string& path) : out_(path, std::ios::app) {}

void FileSink::Write(const LogLine& line) {
    // Once the file fails to open or a write fails, later lines are dropped silently.
    if (!out_) return;
    out_ << LevelPrefix(line.level) << line.text << '\n';
    // Pushes the line out of the stream's buffer, so a crash just after it doesn't lose it.
    out_.flush();
}

bool CaptureSink::Contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

std::vector<std::string> CaptureSink::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    for (auto& sink : sinks_) sink->Write(line);
}

LogSink* Log::AddSink(std::unique_ptr<LogSink> sink) {
    sinks_.push_back(std::move(sink));
    // The log keeps ownership; the pointer serves as the key for RemoveSink and dangles once the
    // sink is removed.
    return sinks_.back().get();
}

void Log::RemoveSink(LogSink* sink) {
    std::erase_if(sinks_, [&](const auto& s) { return s.get() == sink; });
}

namespace {
void WriteToCurrent(LogLevel level, std::string_view text) {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->log.Write(level, text);
    } else {
        std::cerr << LevelPrefix(level) << text << '\n';
    }
}
} // namespace

void Log::Info(std::string_view text) { WriteToCurrent(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { WriteToCurrent(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { WriteToCurrent(LogLevel::Error, text); }

} // namespace qv
