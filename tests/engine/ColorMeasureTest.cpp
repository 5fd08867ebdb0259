// The colour measures against published values: CIEDE2000 on Sharma, Wu and Dalal's reference
// pairs, WCAG contrast at its ends, and the dichromat simulation on colours each deficiency is
// known to confuse while the others still tell them apart.
#include "engine/ColorMeasure.h"

#include <gtest/gtest.h>

namespace kolbrisk::engine {
namespace {

Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1};
}

TEST(ColorMeasureTest, DeltaE2000MatchesTheReferencePairs) {
    struct Case {
        Lab first;
        Lab second;
        double expected;
    };
    // Pairs 1, 7, 17 and 25 of the reference data: near blue, a neutral, a large difference
    // and a green, which between them reach every correction term.
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.first, c.second), c.expected, 1e-4);
        EXPECT_NEAR(DeltaE2000(c.second, c.first), c.expected, 1e-4) << "symmetric";
    }
    const Lab white = ToLab({1, 1, 1, 1});
    EXPECT_NEAR(white.L, 100, 1e-3);
    EXPECT_NEAR(white.a, 0, 1e-3);
    EXPECT_NEAR(white.b, 0, 1e-3);
}

TEST(ColorMeasureTest, ContrastRatioRunsFromOneToTwentyOne) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21, 1e-9);
    EXPECT_NEAR(ContrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21, 1e-9);
    EXPECT_NEAR(ContrastRatio(Hex(0x777777), Hex(0x777777)), 1, 1e-9);
    // #767676 is the lightest grey that passes 4.5:1 on white; #777777 just fails.
    EXPECT_GT(ContrastRatio(Hex(0x767676), {1, 1, 1, 1}), 4.5);
    EXPECT_LT(ContrastRatio(Hex(0x777777), {1, 1, 1, 1}), 4.5);
}

TEST(ColorMeasureTest, EachDichromacyConfusesItsOwnPair) {
    struct Case {
        const char* what;
        Color first;
        Color second;
        Dichromacy confused;
    };
    const Case cases[] = {
        {"red and olive", Hex(0xFF0000), Hex(0xA09000), Dichromacy::Deuteranopia},
        {"magenta and azure", Hex(0xFF00FF), Hex(0x0070FF), Dichromacy::Protanopia},
        {"red and crimson", Hex(0xFF4040), Hex(0xFF0080), Dichromacy::Tritanopia},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(DeltaE2000(c.first, c.second), 15);
        for (Dichromacy kind :
             {Dichromacy::Protanopia, Dichromacy::Deuteranopia, Dichromacy::Tritanopia}) {
            const double seen = DeltaE2000(SimulateDichromacy(c.first, kind),
                                           SimulateDichromacy(c.second, kind));
            if (kind == c.confused) {
                EXPECT_LT(seen, 2.5) << static_cast<int>(kind);
            } else {
                EXPECT_GT(seen, 10) << static_cast<int>(kind);
            }
        }
    }
    // Neutrals look the same to everyone.
    for (Dichromacy kind :
         {Dichromacy::Protanopia, Dichromacy::Deuteranopia, Dichromacy::Tritanopia}) {
        EXPECT_LT(DeltaE2000(SimulateDichromacy(Hex(0x808080), kind), Hex(0x808080)), 0.5);
    }
}

}  // namespace
}  // namespace kolbrisk::engine
