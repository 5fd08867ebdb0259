// The scores line. Numbers are formatted by hand rather than through the C library, whose
// decimal separator follows the process locale and whose midpoints round to even.
#include "shell/GameScoreSerializer.h"

#include <cmath>
#include <cstdio>

namespace kolbrisk::shell {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// 1601-01-01 to 1970-01-01, in ticks.
constexpr int64_t UNIX_EPOCH_FILE_TIME = 116'444'736'000'000'000;

}  // namespace

int64_t GameScoreSerializer::ToFileTime(std::chrono::system_clock::time_point time) {
    return std::chrono::floor<Ticks>(time.time_since_epoch()).count() + UNIX_EPOCH_FILE_TIME;
}

std::string GameScoreSerializer::FormatN1(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // A float times 10 is exact in a double (24 + 4 bits), so this rounds the float's own value.
    double tenths = std::round(static_cast<double>(value) * 10.0);
    std::string text;
    if (std::signbit(value)) {
        text = "-";
        tenths = -tenths;
    }
    double whole = std::floor(tenths / 10.0);
    auto digit = static_cast<int>(tenths - whole * 10.0);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return text + buffer + "." + static_cast<char>('0' + digit);
}

std::string GameScoreSerializer::Serialize(const GameScore& gameScore) {
    return std::to_string(ToFileTime(gameScore.DateTime)) + "#" + std::to_string(gameScore.Score) +
           "#" + std::to_string(gameScore.MaxNumber) + "#" +
           FormatN1(gameScore.HigherThanPercent24h) + "#" +
           FormatN1(gameScore.HigherThanPercent7d) + "#" + FormatN1(gameScore.HigherThanPercent28d);
}

}  // namespace kolbrisk::shell
