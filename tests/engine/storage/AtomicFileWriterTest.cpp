/*
 * Checks that replacing a file either succeeds completely or leaves the earlier state as it was.
 * Failures are provoked through a file system whose faults can be switched on between writes, and
 * the outcome is read back from disk. The parameterized test writes a good record, fails to
 * replace it once for each kind of fault, and parses what remains. The plain tests cover a shorter
 * replacement, a failed first write, a folder that can't be flushed and a missing folder.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/AtomicFileWriter.h"
#include "engine/storage/FaultInjectingFileSystem.h"
#include "engine/storage/RealFileSystem.h"
#include "engine/storage/RecordReader.h"
#include "engine/storage/RecordWriter.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using qv::test::TempFolder;

namespace {

// The level tells an old record from a new one, while the payload only sets the size, so that a
// write limit can cut the record short.
std::vector<uint8_t> ProgressRecord(int32_t level, int payloadSize) {
    std::vector<uint8_t> payload(static_cast<size_t>(payloadSize), 0xab);
    return RecordWriter("Progress").WriteInt32("level", level).WriteBytes("payload", payload).Finish();
}

// One way for a write to fail, with the text the error must contain for it.
struct WriteFault {
    const char* label;
    FileFaults faults;
    const char* expectedError;
};

// GoogleTest finds this overload by argument lookup and prints the label in place of the struct's
// raw bytes.
void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.label; }

// Writes go through the faulty file system and the check reads through the real one, so an
// injected fault can't disturb the reading.
class FailedWriteTest : public ::testing::TestWithParam<WriteFault> {
protected:
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    TempFolder temp;
    RealFileSystem real;
    FaultInjectingFileSystem faulty;
    std::string path = temp / "progress.bin";
};

TEST_P(FailedWriteTest, LeavesThePreviousFileLoadableAndNoTemporary) {
    std::string error;
    // No fault is set yet, so this write puts the level 3 record in place that must survive.
    ASSERT_TRUE(AtomicFileWriter(faulty).Write(path, ProgressRecord(3, 100), error)) << error;

    faulty.faults = GetParam().faults;
    // The 5000 byte payload is larger than every write limit used below (2000, 64 and 0), so each
    // of them stops the write partway or at its start.
    EXPECT_FALSE(AtomicFileWriter(faulty).Write(path, ProgressRecord(4, 5000), error));
    EXPECT_NE(error.find("the old file is kept"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expectedError), std::string::npos) << error;

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(real.ReadFile(path, bytes, error)) << error;
    RecordReader record;
    ASSERT_TRUE(RecordReader::Parse(bytes, "Progress", record, error)) << error;
    // Level 3 means the old record is still there; 4 would mean the failed write got through, and
    // -1 that the field is missing.
    EXPECT_EQ(record.ValueOr<int32_t>("level", -1), 3);
    // An exact listing also catches a temporary file left beside the target.
    EXPECT_EQ(temp.FileNames(), std::vector<std::string>{"progress.bin"});
}

// Starts from default faults and lets the callback change some of them, so each case below names
// just what differs. The lambdas capture nothing, which lets them convert to a plain function
// pointer.
FileFaults Faults(void (*set)(FileFaults&)) {
    FileFaults faults;
    set(faults);
    return faults;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWriteTest,
    ::testing::Values(
        WriteFault{"CreateRefused", Faults([](FileFaults& f) { f.failCreate = true; }),
                   "permission denied"},
        WriteFault{"HalfWritten", Faults([](FileFaults& f) { f.writeLimit = 2000; }),
                   "input/output error"},
        WriteFault{"DiskFull",
                   Faults([](FileFaults& f) {
                       // The limit decides where the write stops and writeError what it reports;
                       // the cases that set just a limit expect the input/output error.
                       f.writeLimit = 64;
                       f.writeError = "no space left on device";
                   }),
                   "no space left on device"},
        WriteFault{"NothingWritten", Faults([](FileFaults& f) { f.writeLimit = 0; }),
                   "input/output error"},
        WriteFault{"FlushFails", Faults([](FileFaults& f) { f.failSync = true; }),
                   "couldn't flush"},
        WriteFault{"CloseFails", Faults([](FileFaults& f) { f.failClose = true; }),
                   "couldn't close"},
        WriteFault{"RenameFails", Faults([](FileFaults& f) { f.failRename = true; }),
                   "couldn't rename"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AtomicFileWriterTest, ReplacesTheFileWhole) {
    TempFolder temp;
    RealFileSystem files;
    std::string error;
    // The second content is shorter on purpose: overwriting in place without truncating would
    // leave 2998 old bytes after the new two.
    std::vector<uint8_t> longer(3000, 'a'), shorter{'b', 'c'};
    ASSERT_TRUE(AtomicFileWriter(files).Write(temp / "f", longer, error)) << error;
    ASSERT_TRUE(AtomicFileWriter(files).Write(temp / "f", shorter, error)) << error;
    EXPECT_EQ(TempFolder::ReadText(temp / "f"), "bc");
    EXPECT_EQ(temp.FileNames(), std::vector<std::string>{"f"});
}

TEST(AtomicFileWriterTest, AFailedFirstWriteLeavesNoFile) {
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    TempFolder temp;
    FaultInjectingFileSystem faulty;
    // Only 3 of the 10 bytes fit, and with no earlier file to keep, the folder must end up empty.
    faulty.faults.writeLimit = 3;
    std::string error;
    std::vector<uint8_t> bytes(10, 1);
    EXPECT_FALSE(AtomicFileWriter(faulty).Write(temp / "f", bytes, error));
    EXPECT_TRUE(temp.FileNames().empty());
}

TEST(AtomicFileWriterTest, AFolderThatCannotBeFlushedOnlyWarns) {
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    // The engine takes ownership of the sink, so the raw pointer is good only while the engine
    // keeps it.
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    TempFolder temp;
    FaultInjectingFileSystem faulty;
    faulty.faults.failSyncDirectory = true;
    std::string error;
    std::vector<uint8_t> bytes{'n', 'e', 'w'};
    // A failed folder flush still counts as success: the new content is already under its final
    // name, so the problem is logged as a single warning.
    EXPECT_TRUE(AtomicFileWriter(faulty).Write(temp / "f", bytes, error)) << error;
    EXPECT_EQ(TempFolder::ReadText(temp / "f"), "new");
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].level, LogLevel::Warning);
    EXPECT_NE(log->lines[0].text.find("couldn't flush the folder"), std::string::npos);
}

TEST(AtomicFileWriterTest, AMissingFolderIsReported) {
    TempFolder temp;
    RealFileSystem files;
    std::string error;
    std::vector<uint8_t> bytes{1};
    // The writer doesn't create parent folders; the error names the full target path.
    EXPECT_FALSE(AtomicFileWriter(files).Write(temp / "missing/f", bytes, error));
    EXPECT_NE(error.find(temp / "missing/f"), std::string::npos) << error;
}

} // namespace
