// The formulas in double precision; the colour matrices act on linear light, as the simulation's
// matrices were derived for.
#include "engine/ColorMeasure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kolbrisk::engine {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Undoes the sRGB encoding of a channel from 0 to 1, with a straight segment near black; an
// encoded 0.5 is only about 0.214 of full light.
double ToLinear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The clamp is needed because the simulation matrices can leave the range: full yellow through
// PROTANOPIA gives a red of about 1.205, and full red gives a slightly negative blue.
double ToEncoded(double linear) {
    const double v = std::clamp(linear, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

std::array<double, 3> Linear(Color c) {
    return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)};
}

std::array<double, 3> Times(const Matrix& m, const std::array<double, 3>& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// sRGB primaries to CIE XYZ, D65.
constexpr Matrix SRGB_TO_XYZ{{{0.4124564, 0.3575761, 0.1804375},
                              {0.2126729, 0.7151522, 0.0721750},
                              {0.0193339, 0.1191920, 0.9503041}}};
// Equal to the row sums of the matrix above, so that white gives ratios of 1 and lands on L 100
// with a and b at 0, up to rounding.
constexpr std::array<double, 3> D65_WHITE{0.95047, 1.0, 1.08883};

// Severity 1.0 of each deficiency.
constexpr Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868},
                             {0.114503, 0.786281, 0.099216},
                             {-0.003882, -0.048116, 1.051998}}};
// Each row sums to 1 within rounding, as in the other two matrices, so greys stay grey. Changed
// coefficients must keep that.
constexpr Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968},
                               {0.280085, 0.672501, 0.047413},
                               {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix TRITANOPIA{{{1.255528, -0.076749, -0.178779},
                             {-0.078411, 0.930809, 0.147602},
                             {0.004733, 0.691367, 0.303900}}};

// A cube root is infinitely steep at 0, so a straight line replaces it below about 0.00886 and
// meets it at 6/29. At 0 it gives 4/29, which makes the L of black 116 * 4/29 - 16 = 0.
double LabCurve(double t) {
    constexpr double delta = 6.0 / 29;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29;
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Hue angle in degrees, 0 to 360; 0 for a neutral.
double HueOf(double b, double a) {
    // atan2 tells signed zeros apart and could answer 180 degrees here; DeltaE2000 relies on 0.
    if (a == 0 && b == 0) {
        return 0;
    }
    const double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

}  // namespace

double RelativeLuminance(Color c) {
    const auto l = Linear(c);
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

double ContrastRatio(Color a, Color b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter. The result runs from 1
    // for equal luminance to 1.05 / 0.05 = 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Lab ToLab(Color c) {
    const auto xyz = Times(SRGB_TO_XYZ, Linear(c));
    const double fx = LabCurve(xyz[0] / D65_WHITE[0]);
    const double fy = LabCurve(xyz[1] / D65_WHITE[1]);
    const double fz = LabCurve(xyz[2] / D65_WHITE[2]);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE2000(const Lab& first, const Lab& second) {
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for weak colours: g is 0.5 at chroma 0, about 0.15 at a mean chroma of
    // 25, and fades towards 0 for strong colours.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * first.a;
    const double a2 = (1 + g) * second.a;
    const double c1p = std::hypot(a1, first.b);
    const double c2p = std::hypot(a2, second.b);
    const double h1p = HueOf(first.b, a1);
    const double h2p = HueOf(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = c2p - c1p;
    double dh = 0;
    // A neutral has no hue, so a pair with one in it counts no hue difference.
    if (c1p * c2p != 0) {
        dh = h2p - h1p;
        // Takes the short way round the circle: from 350 to 10 degrees the raw difference is -340,
        // which becomes 20.
        if (dh > 180) {
            dh -= 360;
        } else if (dh < -180) {
            dh += 360;
        }
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh) / 2);

    const double lMean = (first.L + second.L) / 2;
    const double cMeanP = (c1p + c2p) / 2;
    // When one colour is neutral its hue is 0, so the plain sum is already the other colour's hue
    // and must not be halved.
    double hMean = h1p + h2p;
    if (c1p * c2p != 0) {
        // The mean must lie on the shorter arc: 350 and 10 give 0, not 180, and 300 and 20 give
        // 340, not 160.
        if (std::fabs(h1p - h2p) <= 180) {
            hMean = (h1p + h2p) / 2;
        } else if (h1p + h2p < 360) {
            hMean = (h1p + h2p + 360) / 2;
        } else {
            hMean = (h1p + h2p - 360) / 2;
        }
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) +
                     0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) -
                     0.20 * std::cos(Radians(4 * hMean - 63));
    // A bell around hue 275, in the blues. It feeds rT, which ties the chroma and hue differences
    // together there and fades out elsewhere.
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMeanP, 7);
    const double rC = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double lOff = (lMean - 50) * (lMean - 50);
    // Lightness differences count in full at a mean L of 50 and less towards either end: at 100
    // the divisor is about 1.75.
    const double sL = 1 + 0.015 * lOff / std::sqrt(20 + lOff);
    const double sC = 1 + 0.045 * cMeanP;
    const double sH = 1 + 0.015 * cMeanP * t;
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    const double l = dL / sL;
    const double c = dC / sC;
    const double h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

double DeltaE2000(Color first, Color second) { return DeltaE2000(ToLab(first), ToLab(second)); }

// The matrix works on linear light, so the colour is decoded before it and encoded again after;
// alpha passes through unchanged.
Color SimulateDichromacy(Color c, Dichromacy kind) {
    const Matrix& m = kind == Dichromacy::Protanopia     ? PROTANOPIA
                      : kind == Dichromacy::Deuteranopia ? DEUTERANOPIA
                                                         : TRITANOPIA;
    const auto seen = Times(m, Linear(c));
    return {static_cast<float>(ToEncoded(seen[0])), static_cast<float>(ToEncoded(seen[1])),
            static_cast<float>(ToEncoded(seen[2])), c.a};
}

}  // namespace kolbrisk::engine
