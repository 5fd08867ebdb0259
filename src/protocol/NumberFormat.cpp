// Number texts. Percentages round as the phone game's number formatting does: the float is
// first taken to 7 significant digits, then rounded half away from zero, so 0.45f shows as 0.5
// even though its binary value lies just below.
#include "protocol/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kolbrisk::protocol {

namespace {

constexpr int FLOAT_SIGNIFICANT_DIGITS = 7;

// |value| × 10, rounded half away from zero, from the value's 7 significant digits.
int64_t TenthsOf(float value) {
    const double magnitude = std::fabs(static_cast<double>(value));
    if (magnitude == 0 || !std::isfinite(magnitude)) {
        return 0;
    }
    // "d.dddddde±XX": the 7 digits as an integer and the decimal exponent.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*e", FLOAT_SIGNIFICANT_DIGITS - 1, magnitude);
    int64_t digits = 0;
    char* p = buffer;
    for (; *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + (*p - '0');
        }
    }
    const int exponent = std::atoi(p + 1);
    // value × 10 = digits × 10^(exponent - 5)
    const int shift = exponent - (FLOAT_SIGNIFICANT_DIGITS - 2);
    if (shift >= 0) {
        int64_t tenths = digits;
        for (int i = 0; i < shift && tenths < INT64_MAX / 10; ++i) {
            tenths *= 10;
        }
        return tenths;
    }
    if (-shift > FLOAT_SIGNIFICANT_DIGITS) {
        return 0;  // below 0.05 at most, which rounds to 0.0
    }
    int64_t divisor = 1;
    for (int i = 0; i < -shift; ++i) {
        divisor *= 10;
    }
    return (digits + divisor / 2) / divisor;
}

}  // namespace

std::string NumberFormat::formatNumber(int score) {
    // Widened so that the lowest int has a magnitude too.
    const int64_t value = score;
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            text += ' ';
        }
        text += digits[i];
    }
    return text;
}

std::string NumberFormat::formatPercent(float percent, bool removeZeroAfterDot) {
    const int64_t tenths = TenthsOf(percent);
    // A value that rounds to zero shows without a sign.
    const std::string sign = percent < 0 && tenths != 0 ? "-" : "";
    const std::string whole = std::to_string(tenths / 10);
    const int decimal = static_cast<int>(tenths % 10);
    if (removeZeroAfterDot && decimal == 0) {
        return sign + whole;
    }
    return sign + whole + "." + std::to_string(decimal);
}

}  // namespace kolbrisk::protocol
