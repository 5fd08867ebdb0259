// The global statistics panel's scene data: a full-screen card with the game's score and highest
// number, the three period buttons, the comparison and the two distribution grids, and a close
// button; and its links to the game-over panel.
#pragma once

#include "scenes/GameScene.h"

namespace kolbrisk::engine {
class Node;
}

namespace kolbrisk::scenes {

// Entry size and gaps of the distribution grids, canvas units.
namespace statsLook {
// Score ranges need the wider cells; highest numbers are short.
inline constexpr float SCORE_COLUMNS = 2;
inline constexpr float NUMBER_COLUMNS = 3;
inline constexpr float ENTRY_HEIGHT = 76;
inline constexpr float ROW_GAP = 8;
inline constexpr float CAPTION_HEIGHT = 50;
// The panel is read, not glanced at: its captions are larger than the game screen's.
inline constexpr float CAPTION_SIZE = 34;
// The caption and the room of one row with its margin.
inline constexpr float BASE_HEIGHT = CAPTION_HEIGHT + ENTRY_HEIGHT + 14;
}  // namespace statsLook

scores::GlobalStatsPanel& BuildGlobalStatsPanel(engine::Node& canvas);

}  // namespace kolbrisk::scenes
