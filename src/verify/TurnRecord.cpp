// The turn record's byte form: fixed-width little-endian fields, no padding, checked on reading.
#include "verify/TurnRecord.h"

#include <cstring>

namespace kolbrisk::verify {

namespace {

constexpr char MAGIC[] = "KSR1";

void Put(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}
    bool Get(uint64_t& value, int bytes) {
        if (_at + static_cast<size_t>(bytes) > _bytes.size()) {
            return false;
        }
        value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= uint64_t{static_cast<uint8_t>(_bytes[_at++])} << (8 * i);
        }
        return true;
    }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    std::string_view _bytes;
    size_t _at = 0;
};

}  // namespace

std::string WriteTurnRecord(const std::vector<RecordedGame>& games) {
    std::string out(MAGIC, 4);
    Put(out, games.size(), 4);
    for (const RecordedGame& game : games) {
        Put(out, game.player, 1);
        Put(out, static_cast<uint32_t>(game.seed), 4);
        Put(out, game.moves.size(), 2);
        for (const auto& [i1, i2] : game.moves) {
            Put(out, i1, 1);
            Put(out, i2, 1);
        }
        for (uint32_t h : game.unbroken) {
            Put(out, h, 4);
        }
        for (uint32_t h : game.restored) {
            Put(out, h, 4);
        }
    }
    return out;
}

std::optional<std::vector<RecordedGame>> ReadTurnRecord(std::string_view bytes) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), MAGIC, 4) != 0) {
        return std::nullopt;
    }
    Reader r(bytes.substr(4));
    uint64_t count = 0;
    if (!r.Get(count, 4)) {
        return std::nullopt;
    }
    std::vector<RecordedGame> games;
    for (uint64_t g = 0; g < count; ++g) {
        RecordedGame game;
        uint64_t player = 0, seed = 0, moves = 0, v = 0;
        if (!r.Get(player, 1) || !r.Get(seed, 4) || !r.Get(moves, 2)) {
            return std::nullopt;
        }
        game.player = static_cast<uint8_t>(player);
        game.seed = static_cast<int32_t>(static_cast<uint32_t>(seed));
        for (uint64_t m = 0; m < moves; ++m) {
            uint64_t i1 = 0, i2 = 0;
            if (!r.Get(i1, 1) || !r.Get(i2, 1)) {
                return std::nullopt;
            }
            game.moves.emplace_back(static_cast<uint8_t>(i1), static_cast<uint8_t>(i2));
        }
        for (uint64_t k = 0; k < moves + 1; ++k) {
            if (!r.Get(v, 4)) {
                return std::nullopt;
            }
            game.unbroken.push_back(static_cast<uint32_t>(v));
        }
        for (uint64_t k = 0; k < moves; ++k) {
            if (!r.Get(v, 4)) {
                return std::nullopt;
            }
            game.restored.push_back(static_cast<uint32_t>(v));
        }
        games.push_back(std::move(game));
    }
    if (!r.AtEnd()) {
        return std::nullopt;
    }
    return games;
}

std::optional<std::string> FirstDifference(const RecordedGame& want, const RecordedGame& got) {
    const std::string game = "seed " + std::to_string(want.seed) + " (player " +
                             std::to_string(want.player) + "): ";
    for (size_t k = 0; k < want.unbroken.size(); ++k) {
        if (k >= got.unbroken.size()) {
            return game + "stopped after move " + std::to_string(k);
        }
        if (want.unbroken[k] != got.unbroken[k]) {
            return game + "state after move " + std::to_string(k) + " differs";
        }
    }
    for (size_t k = 0; k < want.restored.size(); ++k) {
        if (k >= got.restored.size() || want.restored[k] != got.restored[k]) {
            return game + "restored at turn " + std::to_string(k + 1) + ", it differs";
        }
    }
    if (got.unbroken.size() != want.unbroken.size() || got.restored.size() != want.restored.size()) {
        return game + "played on further than the record";
    }
    return std::nullopt;
}

}  // namespace kolbrisk::verify
