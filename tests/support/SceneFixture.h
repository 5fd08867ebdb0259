// The whole game scene, headless on the fast clock, with a board laid out from a picture and
// the merges of each settling sequence recorded, for tests of a move's rules.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "game/TurnListener.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::test {

class SceneFixture {
public:
    SceneFixture();

    // Replaces every tile with the picture: top row (row 8, next tiles) first, row 0 last;
    // digits 1-9, letters a-z for 10-35, '.' for empty.
    // With `barriers` standing.
    void Lay(const std::vector<std::string>& rows, int barriers = 0);
    std::string Dump() const { return game.Board(); }
    // Only the board rows of the dump, which the next tiles of the following turn leave alone.
    std::string BoardRows() const;
    engine::Vec2 WorldOf(int x, int y) const;
    static int Index(int x, int y) { return x + y * 6; }

    scenes::HeadlessGame game;
    scenes::GameScene& s;
    // The merges of each settling sequence, in order: (tiles, number) of each group.
    std::vector<std::vector<std::pair<int, int>>> sequences;

private:
    struct SequenceRecorder : game::TurnListener {
        explicit SequenceRecorder(std::vector<std::vector<std::pair<int, int>>>& sequences)
            : into(sequences) {}
        void TurnPlayed(const core::GameCore& game) override;
        std::vector<std::vector<std::pair<int, int>>>& into;
    };
    SequenceRecorder _recorder{sequences};
};

}  // namespace kolbrisk::test
