// The loudness shape of a synthesised note: attack, decay, sustain level and release (ADSR).
// Decay and release fall along a square curve, which sounds closer to a struck or plucked body
// than a straight line.
#pragma once

namespace kolbrisk::engine {

struct Envelope {
    double attack = 0.005;  // seconds from silence to full level
    double decay = 0.05;    // seconds from full level down to the sustain level
    float sustain = 0.6f;   // level held while the note is on, 0 to 1
    double release = 0.1;   // seconds from the level at release down to silence

    // The level `t` seconds after the note starts, when the note is released after `gate`
    // seconds; 0 before the start and after the release.
    float At(double t, double gate) const;
    // Seconds from the start until the release has ended.
    double Length(double gate) const { return gate + release; }
};

}  // namespace kolbrisk::engine
