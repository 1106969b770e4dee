#include <gtest/gtest.h>

#include "engine/core/EngineWide.h"
#include "tests/support/QuietEngine.h"

namespace {

qv::EngineWide<int> counter{7};
qv::EngineWide<bool> flag{true};

} // namespace

// A class-wide value lives in the engine that is current: what one engine writes, the next one
// never sees, and an engine made while another exists keeps its own.
TEST(EngineWideTest, EachEngineStartsFromTheInitialValueAndKeepsItsOwn) {
    {
        auto first = qv::test::MakeQuietEngine();
        EXPECT_EQ(counter, 7);
        counter = 3;
        ++counter;
        counter += 2;
        flag = false;
        EXPECT_EQ(counter, 6);
        {
            auto second = qv::test::MakeQuietEngine();
            EXPECT_EQ(counter, 7) << "a second engine does not see the first one's value";
            EXPECT_TRUE(flag);
            counter = 100;
        }
        EXPECT_EQ(counter, 6) << "the first engine's value is back once the second is gone";
        EXPECT_FALSE(flag);
    }
    auto later = qv::test::MakeQuietEngine();
    EXPECT_EQ(counter, 7) << "nothing outlives an engine";
    EXPECT_TRUE(flag);
}

TEST(EngineWideTest, WithNoEngineEveryUseStartsFromTheInitialValue) {
    counter = 50;
    EXPECT_EQ(counter, 7);
}
