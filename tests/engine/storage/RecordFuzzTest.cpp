#include <gtest/gtest.h>

#include <random>

#include "engine/storage/RecordWriter.h"
#include "engine/storage/RecordReader.h"

using namespace qv;

namespace {

// Feeds the reader a million small inputs: random bytes, and valid records damaged by random
// edits. Every input must be either refused with a reason or, when accepted, be exactly what
// writing the parsed record back gives (the format has one byte form per record, so anything
// else means the reader misread it). Run under the Debug build's sanitizers, this also shows
// that no input makes the reader crash, leak or step into undefined behaviour.
constexpr int kRandomInputs = 200000;
constexpr int kMutatedInputs = 800000;
constexpr size_t kMaxRandomSize = 48;
constexpr size_t kMaxMutatedSize = 192; // small inputs keep the million fast

std::vector<std::vector<uint8_t>> Seeds() {
    std::vector<uint8_t> bytes{1, 2};
    std::vector<int32_t> ints{-1, 7};
    std::vector<std::string> strings{"", "ab"};
    std::vector<float> floats{0.5f};
    RecordWriter leaf("L");
    leaf.WriteBool("b", true);
    RecordWriter every("E");
    every.WriteBool("b", false)
        .WriteInt32("i", -5)
        .WriteInt64("j", 1ll << 40)
        .WriteFloat("f", 1.5f)
        .WriteDouble("d", -2.25)
        .WriteString("s", "hi")
        .WriteBytes("y", bytes)
        .WriteInt32List("I", ints)
        .WriteBoolList("B", {true, false})
        .WriteStringList("S", strings)
        .WriteFloatList("F", floats)
        .WriteRecord("r", leaf);
    RecordWriter twice("T");
    twice.WriteRecord("a", RecordWriter("M").WriteRecord("b", leaf)).WriteString("c", "x");
    return {RecordWriter("Z").Finish(), leaf.Finish(), every.Finish(), twice.Finish()};
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : random_(seed) {}

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }
    uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }

    std::vector<uint8_t> RandomBytes() {
        std::vector<uint8_t> out;
        // Half of them start with a valid header, or nearly all would stop at the magic.
        if (Below(2) == 0) out = {'Q', 'V', 'R', 1};
        size_t size = Below(kMaxRandomSize + 1);
        while (out.size() < size) out.push_back(Below(4) == 0 ? Byte() : static_cast<uint8_t>(Below(16)));
        return out;
    }

    void Mutate(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& other) {
        for (size_t edits = 1 + Below(3); edits > 0; --edits) Edit(bytes, other);
        if (bytes.size() > kMaxMutatedSize) bytes.resize(kMaxMutatedSize);
    }

private:
    void Edit(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& other) {
        size_t at = Below(bytes.size() + 1);
        auto pos = bytes.begin() + static_cast<ptrdiff_t>(at);
        switch (Below(8)) {
        case 0: if (at < bytes.size()) bytes[at] ^= static_cast<uint8_t>(1u << Below(8)); break;
        case 1: if (at < bytes.size()) bytes[at] = Byte(); break;
        case 2: bytes.insert(pos, Byte()); break;
        case 3: if (at < bytes.size()) bytes.erase(pos); break;
        case 4: bytes.resize(at); break;
        case 5: OverwriteLength(bytes, at); break;
        case 6: { // repeat a slice, as a copy-paste of a field would
            size_t length = Below(bytes.size() - at + 1);
            std::vector<uint8_t> slice(pos, pos + static_cast<ptrdiff_t>(length));
            bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(Below(bytes.size() + 1)), slice.begin(), slice.end());
            break;
        }
        default: { // splice in the tail of another record
            size_t from = Below(other.size() + 1);
            bytes.resize(at);
            bytes.insert(bytes.end(), other.begin() + static_cast<ptrdiff_t>(from), other.end());
        }
        }
    }

    // Lengths and counts are where readers go wrong, so plant telling 32-bit values.
    void OverwriteLength(std::vector<uint8_t>& bytes, size_t at) {
        static constexpr uint32_t kValues[] = {0, 1, 2, 7, 8, 9, 255, 256, 0x7fffffff, 0x80000000,
                                               0xfffffffe, 0xffffffff};
        uint32_t value = Below(3) == 0 ? static_cast<uint32_t>(bytes.size() - at + Below(3) - 1)
                                       : kValues[Below(std::size(kValues))];
        for (int i = 0; i < 4 && at + static_cast<size_t>(i) < bytes.size(); ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }

    std::mt19937_64 random_;
};

std::vector<uint8_t> WrittenBack(const RecordReader& record) {
    RecordWriter copy(record.typeName());
    for (const RecordField& field : record.fields()) copy.WriteValue(field.name, field.value);
    return copy.Finish();
}

struct Tally {
    int accepted = 0;
    int refused = 0;
    int faults = 0;
};

void Check(const std::vector<uint8_t>& input, Tally& tally) {
    RecordReader record;
    std::string error;
    bool accepted = RecordReader::Parse(input, record, error);
    bool sound = accepted ? WrittenBack(record) == input : !error.empty();
    (accepted ? tally.accepted : tally.refused)++;
    if (sound || ++tally.faults > 5) return;
    std::string hex;
    for (uint8_t b : input) hex += std::to_string(b) + " ";
    ADD_FAILURE() << (accepted ? "accepted but read wrongly: " : "refused without a reason: ") << hex;
}

TEST(RecordFuzzTest, AMillionDamagedInputsAreRefusedOrReadExactly) {
    Mutator mutator(0x5eed'1234);
    std::vector<std::vector<uint8_t>> seeds = Seeds();
    Tally tally;
    for (int i = 0; i < kRandomInputs; ++i) Check(mutator.RandomBytes(), tally);
    for (int i = 0; i < kMutatedInputs; ++i) {
        std::vector<uint8_t> input = seeds[mutator.Below(seeds.size())];
        mutator.Mutate(input, seeds[mutator.Below(seeds.size())]);
        Check(input, tally);
    }
    EXPECT_EQ(tally.faults, 0);
    EXPECT_EQ(tally.accepted + tally.refused, kRandomInputs + kMutatedInputs);
    // The edits must reach past the first checks: some damaged records still read (a flipped
    // bit in a value), and most are refused.
    EXPECT_GT(tally.accepted, 10000);
    EXPECT_GT(tally.refused, 500000);
    RecordProperty("accepted", tally.accepted);
    RecordProperty("refused", tally.refused);
}

} // namespace
