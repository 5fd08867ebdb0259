#include "services/daily/DailySeed.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <cstdio>

#include "core/Random.h"

namespace kolbrisk::services {

namespace {

using Digest = std::array<uint8_t, 32>;

Digest HmacSha256(const std::vector<uint8_t>& key, const uint8_t* data, size_t size) {
    Digest digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data, size, digest.data(),
         &length);
    return digest;
}

// Days from 1970-01-01 to the date (proleptic Gregorian), after the well-known civil-date
// arithmetic that counts eras of 400 years from 0000-03-01.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

DailySeed::DailySeed(std::vector<uint8_t> secret) : _secret(std::move(secret)) {}

std::optional<int64_t> DailySeed::DayStart(std::string_view day) {
    if (day.size() != 8) {
        return std::nullopt;
    }
    int64_t digits[8];
    for (size_t i = 0; i < 8; ++i) {
        if (day[i] < '0' || day[i] > '9') {
            return std::nullopt;
        }
        digits[i] = day[i] - '0';
    }
    const int64_t y = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int64_t m = digits[4] * 10 + digits[5];
    const int64_t d = digits[6] * 10 + digits[7];
    static constexpr int DAYS_IN_MONTH[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || m < 1 || m > 12 || d < 1) {
        return std::nullopt;
    }
    const int64_t monthDays = DAYS_IN_MONTH[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
    if (d > monthDays) {
        return std::nullopt;
    }
    return DaysFromCivil(y, m, d) * 86400;
}

std::string DailySeed::DayOf(int64_t seconds) {
    // The inverse of DaysFromCivil.
    const int64_t z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld%02lld%02lld", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d));
    return text;
}

std::optional<int32_t> DailySeed::ForDay(std::string_view day) const {
    if (!DayStart(day)) {
        return std::nullopt;
    }
    // The first live one of the digest's eight big-endian words; should all eight be dead (four
    // seeds of 2^32 are), the digest is hashed again, so a day always has a live seed.
    const std::string message = "kolbrisk daily " + std::string(day);
    Digest digest = HmacSha256(_secret, reinterpret_cast<const uint8_t*>(message.data()),
                               message.size());
    for (;;) {
        for (size_t i = 0; i < digest.size(); i += 4) {
            const uint32_t word = (uint32_t{digest[i]} << 24) | (uint32_t{digest[i + 1]} << 16) |
                                  (uint32_t{digest[i + 2]} << 8) | uint32_t{digest[i + 3]};
            const auto seed = static_cast<int32_t>(word);
            if (!core::Random::IsDeadSeed(seed)) {
                return seed;
            }
        }
        digest = HmacSha256(_secret, digest.data(), digest.size());
    }
}

}  // namespace kolbrisk::services
