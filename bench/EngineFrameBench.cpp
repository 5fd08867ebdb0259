// The cost of one frame of a busy scene: 200 nodes with a sprite and a component each, 100
// routines waiting frame by frame and 100 tweens moving.
#include <benchmark/benchmark.h>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"
#include "engine/headless/Harness.h"

using namespace kolbrisk::engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1; }
    Routine Pulse() {
        for (;;) {
            co_await NextFrame{};
            node().localScale.x = 1 + 0.01f * angle;
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Harness h;
    Scene& scene = h.world.CreateScene("Bench");
    Node& root = scene.CreateRoot("Root");
    for (int i = 0; i < 200; ++i) {
        Node& n = root.CreateChild("Node " + std::to_string(i));
        n.AddComponent<Sprite>();
        Spinner& s = n.AddComponent<Spinner>();
        if (i < 100) {
            s.StartRoutine(s.Pulse());
            DOLocalMoveX(n, 10, 1e9).SetEase(Ease::InOutQuad);
        }
    }
    h.Step(1);
    for (auto _ : state) {
        h.world.Step(1.0 / 60);
    }
    state.counters["routines"] = static_cast<double>(h.world.routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(h.world.tweens().ActiveCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
