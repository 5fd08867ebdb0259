// FNV-1a: tiny, dependency-free, and good enough to tell two game states apart by accident
// only once in four billion.
#include "verify/StateHash.h"

namespace kolbrisk::verify {

namespace {

class Fnv1a {
public:
    void Add(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            _hash = (_hash ^ ((value >> (8 * i)) & 0xff)) * 16777619u;
        }
    }
    void Add(int value) { Add(static_cast<uint32_t>(value), 4); }
    uint32_t Value() const { return _hash; }

private:
    uint32_t _hash = 2166136261u;
};

}  // namespace

uint32_t HashState(const StateSnapshot& s) {
    Fnv1a h;
    h.Add(static_cast<int>(s.cells.size()));
    for (int cell : s.cells) {
        h.Add(cell);
    }
    for (int v : {s.score, s.checkScore, s.checkMax, s.barriers, s.filledPoints, s.nextAdvanceAt,
                  s.nextRemoveNumber, s.newTiles, s.minValue, s.maxValue}) {
        h.Add(v);
    }
    h.Add(static_cast<uint64_t>(s.randomState), 8);
    h.Add(s.gameOver ? 1 : 0);
    h.Add(s.turns);
    h.Add(s.lastTurnScore);
    return h.Value();
}

}  // namespace kolbrisk::verify
