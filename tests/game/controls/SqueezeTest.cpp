/*
 * Plays a squeeze on a bare object and samples its scale frame by frame, to check how far and when
 * each axis swells and that both return exactly to their starting size.
 */
#include "tests/game/controls/ControlsTestKit.h"

#include "game/controls/Squeeze.h"

using SqueezeTest = ControlsTest;

TEST_F(SqueezeTest, WidensFirstThenGrowsTallerAndSettlesBack) {
    struct Case { float strength, timeScale, startX, startY; };
    for (Case c : {Case{0.75f, 1, 1, 1}, Case{1, 0.5f, 2, 3}, Case{1.75f, 1, 1, 1}}) {
        SCOPED_TRACE(c.strength);
        qv::GameObject* o = qv::GameObject::Create("Squeezed");
        o->transform().SetLocalScale({c.startX, c.startY, 1});
        const double t0 = engine->time.time;
        Squeeze::Play(o->transform(), c.strength, c.timeScale, c.startX, c.startY);
        // Strength 1 gives 1.2, so the second case peaks at 2.4 wide and 3.6 tall, at 0.025 s and
        // 0.05 s under its halved time scale.
        const float bulge = 1 + 0.2f * c.strength;
        // Fine steps, to find when each axis peaks.
        float maxX = 0, maxY = 0;
        double atX = 0, atY = 0;
        while (engine->time.time < t0 + 0.2 * c.timeScale) {
            runner->StepFrame(0.002f);
            qv::Vec3 s = o->transform().localScale();
            // Strictly greater keeps the time of the first frame at the peak.
            if (s.x > maxX) { maxX = s.x; atX = engine->time.time - t0; }
            if (s.y > maxY) { maxY = s.y; atY = engine->time.time - t0; }
        }
        EXPECT_NEAR(maxX, c.startX * bulge, 0.01f * c.startX);
        EXPECT_NEAR(maxY, c.startY * bulge, 0.01f * c.startY);
        EXPECT_NEAR(atX, 0.05 * c.timeScale, 0.005);
        EXPECT_NEAR(atY, 0.10 * c.timeScale, 0.005) << "the vertical bulge follows by 0.05 s";
        RunTo(t0, 0.7 * c.timeScale + 0.02);
        EXPECT_FLOAT_EQ(o->transform().localScale().x, c.startX);
        EXPECT_FLOAT_EQ(o->transform().localScale().y, c.startY);
        qv::Object::Destroy(o);
    }
}
