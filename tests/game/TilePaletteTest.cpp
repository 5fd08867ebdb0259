// The tile palette measured as players see it: every number against its own tile, and every
// pair of numbers that can lie on one board together (across the palette's repeat) in normal
// vision and as each kind of dichromat sees them. A palette or settings change that breaks any
// of it fails here with the pair and the figure.
#include "scenes/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/ColorMeasure.h"
#include "rules/Tile.h"

namespace kolbrisk::scenes {
namespace {

using engine::Color;
using engine::Dichromacy;

constexpr double MIN_CONTRAST = 4.5;
constexpr double MIN_NORMAL_DIFFERENCE = 20;
constexpr double MIN_DICHROMAT_DIFFERENCE = 10;

// How far apart two numbers on one board can be. The start block and the new tiles span the
// start range; once the highest number reaches advanceFrom, each new highest number takes the
// lowest off the board, so at the moment of an advance advanceFrom numbers in a row lie there.
int LargestSpreadOnOneBoard(const GameSettings& settings) {
    return std::max(settings.maxValueAtStart - settings.minValueAtStart,
                    settings.advanceFrom - 1);
}

TEST(TilePaletteTest, EveryNumberReadsAgainstItsTile) {
    rules::TileLook look;
    look.colors = TilePalette();
    double worst = 21;
    for (size_t i = 0; i < look.colors.size(); ++i) {
        const Color tile = look.colors[i];
        const double contrast = engine::ContrastRatio(tile, look.NumberColorOn(tile));
        EXPECT_GE(contrast, MIN_CONTRAST) << "number " << i + 1;
        worst = std::min(worst, contrast);
    }
    std::printf("lowest number contrast %.2f:1\n", worst);
}

TEST(TilePaletteTest, NumbersOnOneBoardStayApartForEveryEye) {
    const std::vector<Color> palette = TilePalette();
    const int count = static_cast<int>(palette.size());
    const int spread = LargestSpreadOnOneBoard(GameSettings{});
    ASSERT_GT(count, spread) << "a number would meet its own colour";

    struct Eye {
        const char* name;
        std::optional<Dichromacy> kind;
        double minimum;
        double worst = 1000;
    };
    Eye eyes[] = {{"normal vision", std::nullopt, MIN_NORMAL_DIFFERENCE},
                  {"protanopia", Dichromacy::Protanopia, MIN_DICHROMAT_DIFFERENCE},
                  {"deuteranopia", Dichromacy::Deuteranopia, MIN_DICHROMAT_DIFFERENCE},
                  {"tritanopia", Dichromacy::Tritanopia, MIN_DICHROMAT_DIFFERENCE}};
    for (Eye& eye : eyes) {
        const auto seen = [&eye](Color c) {
            return eye.kind ? engine::SimulateDichromacy(c, *eye.kind) : c;
        };
        for (int i = 0; i < count; ++i) {
            for (int apart = 1; apart <= spread; ++apart) {
                // Number n has colour (n - 1) mod count, so 11 and 13 meet colours 10 and 0.
                const int j = (i + apart) % count;
                const double difference =
                    engine::DeltaE2000(seen(palette[static_cast<size_t>(i)]),
                                       seen(palette[static_cast<size_t>(j)]));
                EXPECT_GE(difference, eye.minimum)
                    << eye.name << ": numbers " << i + 1 << " and " << i + 1 + apart;
                eye.worst = std::min(eye.worst, difference);
            }
        }
        std::printf("%s: smallest difference %.2f\n", eye.name, eye.worst);
    }
}

}  // namespace
}  // namespace kolbrisk::scenes
