// Headless frames with many active objects: each has one updating component and one running
// tween. The figure of interest is frames per second (items_per_second).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

class Spinner : public qv::Component {
public:
    void Update() override {
        angle += 90.0f * qv::Time::deltaTime();
        transform().SetLocalEulerAngles({0, 0, angle});
    }
    float angle = 0;
};

void BM_HeadlessFrames(benchmark::State& state) {
    qv::Engine engine{qv::EngineOptions{.logToStderr = false}};
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        qv::GameObject* o = qv::GameObject::Create("object");
        o->AddComponent<Spinner>();
        qv::Tweens::MoveLocal(o->transform(), {static_cast<float>(i % 50), 1, 0}, 2.0f)
            .SetLoops(-1, qv::LoopType::Yoyo);
    }
    engine.Step(1.0f / 60); // Start every component
    for (auto _ : state) engine.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_HeadlessFrames)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
