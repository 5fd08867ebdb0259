// A sound as mono float samples at the mixer's rate. The game's clips are synthesised in code,
// so there are no sound files to load.
#pragma once

#include <vector>

namespace kolbrisk::engine {

struct AudioClip {
    static constexpr int SAMPLE_RATE = 44100;

    std::vector<float> samples;  // -1 to 1

    double Duration() const { return static_cast<double>(samples.size()) / SAMPLE_RATE; }
};

}  // namespace kolbrisk::engine
