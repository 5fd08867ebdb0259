// The cost of drawing one frame with the SDL backend on the software renderer offscreen: 200
// rounded sprites and 50 texts, once with the texts still (all cached) and once with every text
// growing each frame (each re-rendered, as when tiles scale in).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Sprite.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"

using namespace kolbrisk::engine;

namespace {

// One scene is built up front and stepped once per iteration, with the world drawing through the
// renderer it points to. The benchmark argument decides whether the labels are rescaled before
// each step, which is the only difference between the two runs.
void BM_SdlFrame(benchmark::State& state) {
    const bool growingTexts = state.range(0) != 0;
    // The final 0 keeps a driver already set in the environment. Both must be set before the
    // platform is constructed to affect its choice.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    SdlPlatform platform;
    Storage storage(std::filesystem::temp_directory_path() / "kolbrisk-sdl-bench");
    Prefs prefs(storage);
    World world(platform, storage, prefs);
    SdlRenderer renderer(platform.Renderer());
    world.renderer = &renderer;

    Node& root = world.CreateScene("Bench").CreateRoot("Board");
    std::vector<Node*> labels;
    for (int i = 0; i < 200; ++i) {
        Node& tile = root.CreateChild("Tile");
        // Rows of 11 at a pitch of 0.5: tile 199 is in column 1, row 18, at (-2, 4.5).
        tile.localPosition = {-2.5f + 0.5f * static_cast<float>(i % 11),
                              -4.5f + 0.5f * static_cast<float>(i / 11), 0};
        auto& sprite = tile.AddComponent<Sprite>();
        sprite.size = {0.45f, 0.45f};
        sprite.cornerRadius = 0.15f;
        sprite.color = {0.2f + 0.003f * static_cast<float>(i), 0.4f, 0.7f, i % 4 ? 1.0f : 0.6f};
        if (i < 50) {
            Node& label = tile.CreateChild("Number");
            auto& text = label.AddComponent<Text>();
            // Powers of two from 1 to 2048, so the 50 labels share 12 different strings.
            text.text = std::to_string(1 << (i % 12));
            text.fontSize = 0.25f;
            text.bold = true;
            labels.push_back(&label);
        }
    }
    // An untimed first frame keeps one-time work, such as the first rendering of the texts, out of
    // the results.
    world.Step(1.0 / 60);
    float scale = 1;
    for (auto _ : state) {
        if (growingTexts) {
            // Climbs by 0.02 until past 1.5, then restarts at 1, so consecutive frames never have
            // the same scale.
            scale = scale > 1.5f ? 1 : scale + 0.02f;
            for (Node* label : labels) {
                label->localScale = {scale, scale, 1};
            }
        }
        world.Step(1.0 / 60);
    }
    state.counters["cachedTexts"] = static_cast<double>(renderer.CachedTextCount());
}
BENCHMARK(BM_SdlFrame)->Arg(0)->Arg(1)->ArgName("growingTexts")->Unit(benchmark::kMicrosecond);

}  // namespace
