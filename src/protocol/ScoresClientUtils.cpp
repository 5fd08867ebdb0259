// Byte helpers of the score submission.
#include "protocol/ScoresClientUtils.h"

#include <chrono>
#include <mutex>
#include <random>

namespace kolbrisk::protocol {

std::vector<uint8_t> ScoresClientUtils::GetRandomBytes(size_t count) {
    // The process's one generator, locked: every world's score client draws its keys from it,
    // and headless worlds may run on threads of their own.
    static std::mutex lock;
    static std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    std::lock_guard hold(lock);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(byte(generator));
    }
    return bytes;
}

std::array<uint8_t, 2> ScoresClientUtils::Int16ToBytesBE(int16_t value) {
    auto bits = static_cast<uint16_t>(value);
    return {static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

std::array<uint8_t, 4> ScoresClientUtils::Int32ToBytesBE(int32_t value) {
    auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16),
            static_cast<uint8_t>(bits >> 8), static_cast<uint8_t>(bits)};
}

std::array<uint8_t, 4> ScoresClientUtils::CalculateChecksum(std::span<const uint8_t> bytes) {
    uint32_t sum1 = 0;
    uint32_t sum2 = 0;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        uint32_t word = static_cast<uint32_t>(bytes[i]) << 8;
        if (i + 1 < bytes.size()) {
            word |= bytes[i + 1];
        }
        sum1 = (sum1 + word) % 65535;
        sum2 = (sum2 + sum1) % 65535;
    }
    return Int32ToBytesBE(static_cast<int32_t>((sum2 << 16) | sum1));
}

}  // namespace kolbrisk::protocol
