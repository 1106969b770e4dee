/*
 * Shared fixture for the effects tests: it starts a headless engine with the game's content,
 * captures the log and moves time on in fixed steps. Fixtures that override SetUp call this one
 * first, since the engine must exist before objects are created.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "game/GameContent.h"
#include "game/platform/AndroidTvChecker.h"
#include "tests/support/QuietEngine.h"

// An engine with the game's content, a fixed-step clock and the log kept; the TV-box answer
// is forgotten after each test.
class EffectsTest : public ::testing::Test {
public:
    void SetUp() override {
        engine = qv::test::MakeQuietEngine();
        log = qv::test::CaptureLog(*engine);
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS, qv::AudioOutput::Silent));
    }
    void TearDown() override {
        // The runner was built on a reference to the engine, so it goes first. The TV answer is
        // static and would otherwise carry over into the next test.
        runner.reset();
        engine.reset();
        AndroidTvChecker::Reset();
    }

    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }
    double Now() const { return engine->time.time; }

    // The log lines that hold any of `texts`, in order.
    std::vector<std::string> Lines(const std::vector<std::string>& texts) const {
        std::vector<std::string> out;
        for (const qv::LogLine& line : log->lines)
            for (const std::string& t : texts)
                if (line.text.find(t) != std::string::npos) {
                    out.push_back(line.text);
                    // A line that holds several of the texts is listed once.
                    break;
                }
        return out;
    }
    // Searches everything captured since SetUp, so a match may stem from an earlier step of the
    // same test.
    bool Logged(const std::string& text) const { return !Lines({text}).empty(); }

    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    qv::CaptureSink* log = nullptr;
};
