// The game screen's palette and shared sizes: a calm dark screen, cards a shade lighter, one warm
// accent for the main action (the colour of the combo points), light text.
#pragma once

#include "engine/Math.h"

namespace kolbrisk::scenes::look {

// The board's background fades in from this colour, and the cover fades to it.
inline constexpr engine::Color BACKGROUND{0.09f, 0.1f, 0.13f, 1};
inline constexpr engine::Color PANEL{0.16f, 0.18f, 0.23f, 1};
// Over the board the panel lets the cell backgrounds show through a little.
inline constexpr engine::Color PANEL_OVER_BOARD{0.13f, 0.15f, 0.19f, 0.94f};
inline constexpr engine::Color BUTTON{0.24f, 0.27f, 0.34f, 1};
inline constexpr engine::Color ACCENT{1, 0.78f, 0.25f, 1};
inline constexpr engine::Color TEXT{0.94f, 0.95f, 0.97f, 1};
inline constexpr engine::Color TEXT_DIM{0.62f, 0.66f, 0.74f, 1};
// A secondary label on a BUTTON face: TEXT_DIM there falls to 4.0:1, this keeps 6.1:1.
inline constexpr engine::Color TEXT_ON_BUTTON{0.78f, 0.81f, 0.87f, 1};
inline constexpr engine::Color TEXT_ON_ACCENT{0.12f, 0.11f, 0.09f, 1};
inline constexpr engine::Color HIGHLIGHT{1, 1, 1, 0.85f};
inline constexpr engine::Color ADVANCE_BACKDROP{1, 0.78f, 0.25f, 0.28f};
inline constexpr engine::Color LOST_TILE{0.95f, 0.3f, 0.28f, 1};
// The next-tile rows' cells: round dark slots, unlike the board's squares.
inline constexpr engine::Color NEXT_TILE_SLOT{0.14f, 0.155f, 0.195f, 1};

inline constexpr float CAPTION_SIZE = 30;
inline constexpr float CARD_RADIUS = 32;

}  // namespace kolbrisk::scenes::look
