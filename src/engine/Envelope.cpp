// The ADSR curve.
#include "engine/Envelope.h"

#include <algorithm>

namespace kolbrisk::engine {

namespace {

// 1 at x = 0 falling to 0 at x = 1, flat at the bottom.
double Fall(double x) {
    const double rest = 1 - std::clamp(x, 0.0, 1.0);
    return rest * rest;
}

// The level while the note is on.
double HeldLevel(const Envelope& e, double t) {
    if (t < e.attack) {
        return t / e.attack;
    }
    if (e.decay <= 0) {
        return e.sustain;
    }
    return e.sustain + (1 - e.sustain) * Fall((t - e.attack) / e.decay);
}

}  // namespace

float Envelope::At(double t, double gate) const {
    if (t < 0) {
        return 0;
    }
    if (t < gate) {
        return static_cast<float>(HeldLevel(*this, t));
    }
    if (release <= 0) {
        return 0;
    }
    return static_cast<float>(HeldLevel(*this, gate) * Fall((t - gate) / release));
}

}  // namespace kolbrisk::engine
