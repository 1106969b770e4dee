#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/sim/Simulator.h"

// The game scene with a level open draws the same picture whether the offscreen renderer scales
// each sprite at every draw or draws them from sprites scaled once: the board, tray, buttons,
// background and text, at two sizes of the picture's own shape. (With letterbox bars SDL scales a
// sprite cut by a bar from a rounded starting point, so its edge row may shift by one pixel;
// sprites scaled once keep the same rows as when nothing cuts them.)

namespace {

qv::Image Frame(qv::Engine& engine, int width, int height, qv::SdlDrawer::Scaling scaling) {
    auto backend = qv::OffscreenBackend::Create(width, height, scaling);
    qv::OffscreenBackend& target = *backend;
    auto& render = engine.System<qv::RenderSystem>();
    render.SetBackend(std::move(backend));
    render.RenderFrame();
    return target.ReadPixels();
}

TEST(GameSceneDrawing, ScaledOnceLooksAsScaledAtEachDraw) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.scene = "LVL1";
    Simulator sim(options);
    std::string error;
    ASSERT_TRUE(sim.Open(error)) << error;
    std::optional<SimAction> place = SimAction::Parse("place 2 0", error);
    ASSERT_TRUE(place) << error;
    sim.Perform(*place); // a tower on the board, the next at the gate
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1600, 900}}) {
        qv::Image eachDraw = Frame(sim.engine(), width, height, qv::SdlDrawer::Scaling::EachDraw);
        qv::Image once = Frame(sim.engine(), width, height, qv::SdlDrawer::Scaling::ScaleOnce);
        ASSERT_EQ(once.rgba.size(), eachDraw.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < once.rgba.size(); i += 4)
            if (std::memcmp(&once.rgba[i], &eachDraw.rgba[i], 4) != 0) ++differing;
        EXPECT_EQ(differing, 0u) << width << "x" << height;
    }
}

} // namespace
