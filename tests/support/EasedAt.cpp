/*
 * Evaluates the eased move a little before and a little after the named moment and accepts a value
 * between the two results.
 */
#include "support/EasedAt.h"

#include <algorithm>

namespace kolbrisk::test {

::testing::AssertionResult EasedAt(float actual, float from, float to, double duration,
                                   engine::Ease ease, double t, double slack) {
    const auto at = [&](double time) {
        // Clamping holds the value at `from` before the start and at `to` after the end, so t = 0
        // also works with slack.
        const auto progress = static_cast<float>(std::clamp(time / duration, 0.0, 1.0));
        return from + (to - from) * engine::Evaluate(ease, progress);
    };
    const float a = at(t - slack);
    const float b = at(t + slack);
    // A falling move has a above b, hence min and max; the 1e-4 absorbs float rounding.
    const float low = std::min(a, b) - 1e-4f;
    const float high = std::max(a, b) + 1e-4f;
    if (actual >= low && actual <= high) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within [" << low << ", " << high
                                         << "], the eased value " << t << " s in";
}

}  // namespace kolbrisk::test
