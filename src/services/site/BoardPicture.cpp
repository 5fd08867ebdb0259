#include "services/site/BoardPicture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "protocol/BoardPalette.h"
#include "protocol/NumberFormat.h"

namespace kolbrisk::services {

namespace {

using protocol::BoardPalette;
using Rgb8 = std::array<uint8_t, 3>;

constexpr int MARGIN = 42;
// As the game draws a tile: its square at 95 % of the cell, the number half a cell high.
constexpr float TILE_SCALE = 0.95f;
constexpr float CORNER = 0.12f;
constexpr float NUMBER_SIZE = 0.5f;
constexpr engine::Color TEXT{0.93f, 0.94f, 0.96f, 1};
constexpr engine::Color TEXT_DIM{0.62f, 0.66f, 0.74f, 1};

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})
              : std::vector<uint8_t>();
}

class Canvas {
public:
    Canvas() : pixels(static_cast<size_t>(BoardPicture::WIDTH * BoardPicture::HEIGHT) * 3) {}

    void Blend(int x, int y, Rgb8 color, float alpha) {
        if (x < 0 || y < 0 || x >= BoardPicture::WIDTH || y >= BoardPicture::HEIGHT || alpha <= 0) {
            return;
        }
        uint8_t* p = &pixels[(static_cast<size_t>(y) * BoardPicture::WIDTH + x) * 3];
        alpha = std::min(alpha, 1.f);
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<uint8_t>(std::lround(p[c] * (1 - alpha) + color[c] * alpha));
        }
    }

    void Fill(Rgb8 color) {
        for (size_t i = 0; i < pixels.size(); i += 3) {
            std::copy(color.begin(), color.end(), pixels.begin() + static_cast<ptrdiff_t>(i));
        }
    }

    // A square with rounded corners, their edge smoothed over one pixel.
    void RoundedSquare(int left, int top, int size, int radius, Rgb8 color) {
        for (int y = top; y < top + size; ++y) {
            for (int x = left; x < left + size; ++x) {
                const float cx =
                    std::clamp(x + 0.5f, float(left + radius), float(left + size - radius));
                const float cy =
                    std::clamp(y + 0.5f, float(top + radius), float(top + size - radius));
                const float outside = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - float(radius);
                Blend(x, y, color, 0.5f - outside);
            }
        }
    }

    std::vector<uint8_t> pixels;
};

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
        }
    }
    ~FreeTypeLibrary() {
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

struct Face {
    FT_Face face = nullptr;
    Face(FT_Library library, const std::vector<uint8_t>& bytes) {
        if (library == nullptr || bytes.empty() ||
            FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0,
                               &face) != 0) {
            face = nullptr;
        }
    }
    ~Face() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

// One line of `text` in `face` at `pixels` high. `anchorX` is its left edge, or its centre with
// `centred`; the ink of the line is centred on `middleY`, so digits sit in the middle of a tile.
void DrawText(Canvas& canvas, FT_Face face, std::string_view text, int pixels, float anchorX,
              float middleY, bool centred, Rgb8 color) {
    if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
        return;
    }
    // First the extent, then the ink: every glyph is rendered twice, which for a few short
    // lines costs less than keeping their bitmaps.
    long width = 0;
    int top = -100000;
    int bottom = 100000;
    for (const char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot g = face->glyph;
        width += g->advance.x >> 6;
        if (g->bitmap.rows > 0) {
            top = std::max(top, g->bitmap_top);
            bottom = std::min(bottom, g->bitmap_top - static_cast<int>(g->bitmap.rows));
        }
    }
    if (top < bottom) {
        return;
    }
    const float originX = centred ? anchorX - static_cast<float>(width) / 2 : anchorX;
    const int baseline = static_cast<int>(std::lround(middleY + (top + bottom) / 2.f));
    long pen = std::lround(originX);
    for (const char c : text) {
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bitmap = g->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const uint8_t coverage =
                    bitmap.buffer[static_cast<ptrdiff_t>(row) * bitmap.pitch + column];
                canvas.Blend(static_cast<int>(pen) + g->bitmap_left + static_cast<int>(column),
                             baseline - g->bitmap_top + static_cast<int>(row), color,
                             coverage / 255.f);
            }
        }
        pen += g->advance.x >> 6;
    }
}

void AppendToFile(png_structp png, png_bytep data, size_t size) {
    auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        file->insert(file->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");  // no C++ exception may cross libpng's frames
    }
}

// Through libpng's own writer rather than its simplified one, which allows no choice of filter:
// trying every filter on every row was two thirds of a drawing, and a picture of flat squares
// compresses as well with the row above as the only guess.
std::vector<uint8_t> EncodePng(const Canvas& canvas) {
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return {};
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, &AppendToFile, nullptr);
    png_set_IHDR(png, info, BoardPicture::WIDTH, BoardPicture::HEIGHT, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < BoardPicture::HEIGHT; ++y) {
        png_write_row(png, &canvas.pixels[static_cast<size_t>(y) * BoardPicture::WIDTH * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

}  // namespace

BoardPicture::BoardPicture(const std::filesystem::path& fontFolder)
    : _regular(ReadFile(fontFolder / "DejaVuSans.ttf")),
      _bold(ReadFile(fontFolder / "DejaVuSans-Bold.ttf")) {}

std::array<uint8_t, 3> BoardPicture::Rgb(engine::Color color) {
    const auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {channel(color.r), channel(color.g), channel(color.b)};
}

int BoardPicture::CellSize(int rows) {
    return (HEIGHT - 2 * MARGIN) / rows;
}

int BoardPicture::BoardWidth(int columns, int rows) {
    return 2 * MARGIN + columns * CellSize(rows);
}

BoardPicture::Square BoardPicture::CellSquare(const core::Board& board, int x, int y) {
    const int cell = CellSize(board.height);
    const int boardTop = (HEIGHT - cell * board.height) / 2;
    const int tile = static_cast<int>(std::lround(cell * TILE_SCALE));
    const int inset = (cell - tile) / 2;
    return {MARGIN + x * cell + inset, boardTop + (board.height - 1 - y) * cell + inset, tile};
}

std::vector<uint8_t> BoardPicture::Draw(const core::Board& board,
                                        const BoardPictureText& text) const {
    Canvas canvas;
    canvas.Fill(Rgb(BoardPalette::BACKGROUND));
    const FreeTypeLibrary freeType;
    const Face bold(freeType.library, _bold);
    const Face regular(freeType.library, _regular);

    for (int y = 0; y < board.height; ++y) {
        for (int x = 0; x < board.width; ++x) {
            const Square square = CellSquare(board, x, y);
            const core::CoreTile& tile = board[board.Index(x, y)];
            const engine::Color color =
                tile ? BoardPalette::TileColor(tile.number) : BoardPalette::EMPTY_CELL;
            canvas.RoundedSquare(square.left, square.top, square.size,
                                 static_cast<int>(std::lround(square.size * CORNER)), Rgb(color));
            if (tile) {
                DrawText(canvas, bold.face, std::to_string(tile.number),
                         static_cast<int>(std::lround(square.size / TILE_SCALE * NUMBER_SIZE)),
                         square.left + square.size / 2.f, square.top + square.size / 2.f, true,
                         Rgb(BoardPalette::NumberColorOn(color)));
            }
        }
    }

    // The score beside the board, in the column right of it.
    const Square last = CellSquare(board, board.width - 1, board.height - 1);
    const float column = static_cast<float>(last.left + last.size + 2 * MARGIN);
    DrawText(canvas, bold.face, "Kolbrisk", 60, column, 150, false, Rgb(TEXT));
    DrawText(canvas, bold.face, protocol::NumberFormat::formatNumber(text.score), 120, column, 300,
             false, Rgb(TEXT));
    DrawText(canvas, regular.face, "points", 44, column, 390, false, Rgb(TEXT_DIM));
    DrawText(canvas, regular.face,
             "highest " + std::to_string(text.maxNumber) + " in " +
                 protocol::NumberFormat::formatNumber(text.moves) + " moves",
             36, column, 480, false, Rgb(TEXT_DIM));
    return EncodePng(canvas);
}

}  // namespace kolbrisk::services
