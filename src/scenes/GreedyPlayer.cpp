#include "scenes/GreedyPlayer.h"

#include "rules/Grid.h"
#include "rules/MatchFinder.h"
#include "rules/Tile.h"

namespace kolbrisk::scenes {

std::optional<std::pair<int, int>> GreedyMove(HeadlessGame& game) {
    rules::Grid& grid = *game.scene().grid;
    rules::MatchFinder finder;
    std::optional<std::pair<int, int>> best;
    int bestScore = -1;
    const int w = grid.width;
    for (int i1 = 0; i1 < w * grid.height; ++i1) {
        for (int i2 = i1 + 1; i2 < w * grid.height; ++i2) {
            const int x1 = i1 % w, y1 = i1 / w, x2 = i2 % w, y2 = i2 / w;
            if (x1 != x2 && y1 != y2) {
                continue;
            }
            rules::TileArray snapshot = grid.GetTileArray();
            rules::Tile* a = snapshot.Get(x1, y1);
            rules::Tile* b = snapshot.Get(x2, y2);
            if (!a || !b || a->nextTile || b->nextTile) {
                continue;
            }
            snapshot.Set(x1, y1, b);
            snapshot.Set(x2, y2, a);
            int score = 0;
            for (const auto& group : finder.Find(snapshot)) {
                score += static_cast<int>(group.size()) * group.front()->number;
            }
            if (score > bestScore) {
                bestScore = score;
                best = std::make_pair(i1, i2);
            }
        }
    }
    return best;
}

}  // namespace kolbrisk::scenes
