// Measuring colours as people see them: WCAG contrast between a text and its background, CIELAB
// and the CIEDE2000 colour difference, and how a colour looks to a dichromat (Machado, Oliveira
// and Fernandes 2009, full severity). The tiles' colours are chosen and checked with these.
#pragma once

#include "engine/Math.h"

namespace kolbrisk::engine {

// WCAG 2 relative luminance of an sRGB colour (alpha ignored), 0 for black to 1 for white.
double RelativeLuminance(Color c);
// WCAG 2 contrast ratio, 1 (same luminance) to 21 (black on white); the order does not matter.
double ContrastRatio(Color a, Color b);

// CIE L*a*b* under D65, L from 0 to 100.
struct Lab {
    double L = 0;
    double a = 0;
    double b = 0;
};
Lab ToLab(Color c);
// CIEDE2000 with the reference conditions (kL = kC = kH = 1); about 2.3 is a just noticeable
// difference.
double DeltaE2000(const Lab& first, const Lab& second);
double DeltaE2000(Color first, Color second);

enum class Dichromacy { Protanopia, Deuteranopia, Tritanopia };
// The colour as the dichromat sees it, on the same display, clipped to sRGB.
Color SimulateDichromacy(Color c, Dichromacy kind);

}  // namespace kolbrisk::engine
