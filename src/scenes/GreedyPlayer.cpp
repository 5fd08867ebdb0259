/*
 * Tries the swaps within a row or column on a copy of the board's numbers, adds up size times
 * number over the lines each would make, and undoes it before the next. Nothing on the real board
 * changes.
 */
#include "scenes/GreedyPlayer.h"

#include <vector>

#include "core/LineFinder.h"
#include "game/GameController.h"

namespace kolbrisk::scenes {

std::optional<std::pair<int, int>> GreedyMove(HeadlessGame& game) {
    const core::Board& board = game.scene().gameController->Core().Cells();
    core::LineFinder finder;
    std::vector<int> numbers(board.Numbers().begin(), board.Numbers().end());
    std::optional<std::pair<int, int>> best;
    int bestScore = -1;
    const int w = board.width;
    for (int i1 = 0; i1 < w * board.height; ++i1) {
        for (int i2 = i1 + 1; i2 < w * board.height; ++i2) {
            // Skips pairs sharing neither column nor row. At width 5, cells 1 and 11 share column
            // 1 and pass; cells 1 and 7 do not.
            if (i1 % w != i2 % w && i1 / w != i2 / w) {
                continue;
            }
            if (!board[i1] || !board[i2] || board[i1].waiting || board[i2].waiting) {
                continue;
            }
            std::swap(numbers[static_cast<size_t>(i1)], numbers[static_cast<size_t>(i2)]);
            int score = 0;
            for (const core::LineGroup& group : finder.Find(numbers, w, board.height)) {
                // A line of three 4s adds 12.
                score += group.size * group.number;
            }
            std::swap(numbers[static_cast<size_t>(i1)], numbers[static_cast<size_t>(i2)]);
            // Starting from -1 lets the first legal swap win even with score 0; on a tie the
            // earlier pair stays.
            if (score > bestScore) {
                bestScore = score;
                best = std::make_pair(i1, i2);
            }
        }
    }
    return best;
}

}  // namespace kolbrisk::scenes
