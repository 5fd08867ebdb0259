// Checks a value against an eased animation at a moment, allowing a frame either way: a tween
// takes its first step in the frame that starts it, so tests that step whole frames land within
// one frame of the moment they name.
#pragma once

#include <gtest/gtest.h>

#include "engine/Easing.h"

namespace kolbrisk::test {

// Whether `actual` lies where a move from `from` to `to` over `duration` seconds with `ease` is
// between `t - slack` and `t + slack` seconds after its start.
::testing::AssertionResult EasedAt(float actual, float from, float to, double duration,
                                   engine::Ease ease, double t, double slack = 1.0 / 60);

}  // namespace kolbrisk::test
