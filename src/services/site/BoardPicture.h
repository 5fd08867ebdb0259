// The picture of a shared game's final board that a link preview shows: a PNG of 1200 × 630,
// the board's playing rows in the game's palette with the game's bold number face, and beside
// them the score. Drawn from the core's board, so the picture is the game as it ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Board.h"
#include "engine/Math.h"

namespace kolbrisk::services {

struct BoardPictureText {
    int score = 0;
    int maxNumber = 0;
    int moves = 0;
};

class BoardPicture {
public:
    static constexpr int WIDTH = 1200;
    static constexpr int HEIGHT = 630;
    static constexpr const char* SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";

    // Reads the faces from `fontFolder`; without them the tiles are still drawn, with no texts.
    explicit BoardPicture(const std::filesystem::path& fontFolder = SYSTEM_FONT_FOLDER);

    bool HasFont() const { return !_bold.empty(); }

    // The PNG file; safe to call from several threads at once.
    std::vector<uint8_t> Draw(const core::Board& board, const BoardPictureText& text) const;

    // Where the cell (x, y) of a board of `board`'s size lies, y counted from the bottom row as
    // the core counts it: the tile's square, in pixels from the top left.
    struct Square {
        int left = 0;
        int top = 0;
        int size = 0;
    };
    static Square CellSquare(const core::Board& board, int x, int y);
    // The side of a cell on a board of `rows` playing rows, and the width of the picture's left
    // part that holds the board of `columns` × `rows` with its margins.
    static int CellSize(int rows);
    static int BoardWidth(int columns, int rows);
    // A colour as the picture's 8-bit channels hold it.
    static std::array<uint8_t, 3> Rgb(engine::Color color);

private:
    std::vector<uint8_t> _regular;
    std::vector<uint8_t> _bold;
};

}  // namespace kolbrisk::services
