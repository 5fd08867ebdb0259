// The whole-app player's stages of the screen's layout and drawing: a drag held over another
// tile for its screenshot, and the window turned to landscape and back in the middle of a game.
#include <SDL.h>

#include <cmath>
#include <functional>

#include "AppPlayer.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/ScreenPositioner.h"
#include "game/TopHeader.h"
#include "rules/Tile.h"
#include "scenes/GameScene.h"
#include "support/InterfaceTaps.h"

namespace kolbrisk::test {

// Returns once the release has had its frame, without waiting for the move to settle. The tiles
// must lie in different cells, because the drag's direction is divided by the distance between
// them.
engine::Routine AppPlayer::DragWithShot(rules::Tile& dragged, rules::Tile& covered) {
    const engine::Vec2 from = ScreenOf(dragged.node());
    const engine::Vec2 to = ScreenOf(covered.node());
    // Turns the grid's scale from world units into screen pixels, the unit of the pointer
    // positions.
    const float cell = Game().screenPositioner->gridScale * world().camera().PixelsPerUnit();
    // Unit vector of the drag: from (100, 300) to (180, 300) it is (1, 0), so with a cell of 80
    // pixels the tile is held at (212, 300).
    const engine::Vec2 along{(to.x - from.x) / std::hypot(to.x - from.x, to.y - from.y),
                             (to.y - from.y) / std::hypot(to.x - from.x, to.y - from.y)};
    // Still over the covered cell, but far enough past its centre that the two numbers do not
    // overlap.
    const engine::Vec2 held{to.x + along.x * 0.4f * cell, to.y + along.y * 0.4f * cell};
    _events->Press(from);
    co_await engine::NextFrame{};
    // Counts from 1 because the press already stands at `from`; the last step has t = 1 and lands
    // exactly on `held`.
    for (int i = 1; i <= DRAG_STEPS; ++i) {
        const float t = static_cast<float>(i) / DRAG_STEPS;
        _events->Move({from.x + (held.x - from.x) * t, from.y + (held.y - from.y) * t});
        co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds{0.4};  // the lift's scale-up
    // Read in the same frame as the shot is asked for, so that the recorded centre matches the
    // picture.
    dragShot = DragShot{to, ScreenOf(dragged.node()), cell, dragged.color,
                        dragged.numberText().color};
    TakeShot("drag");
    // The shot is written when this frame is drawn, so the pointer stays put until then.
    co_await engine::NextFrame{};
    _events->Move(to);
    co_await engine::NextFrame{};
    _events->Release(to);
    co_await engine::NextFrame{};
}

// Converts two opposite corners through the camera on each call, so the result fits the window's
// current size.
engine::Rect AppPlayer::BoardScreenRect() const {
    const engine::Rect g = Game().screenPositioner->gridRect;
    const engine::Vec2 low = world().camera().WorldToScreen({g.x, g.y});
    const engine::Vec2 high = world().camera().WorldToScreen({g.x + g.width, g.y + g.height});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

engine::Routine AppPlayer::ResizeMidGame() {
    scenes::GameScene& s = Game();
    const engine::Node& header = s.topHeader->node();
    ResizeCheck check;
    check.before = ScreenRect(header);
    SDL_SetWindowSize(window, 854, 480);
    const std::function<bool()> turned = [this] {
        return world().platform().ScreenWidth() == 854 && world().platform().ScreenHeight() == 480;
    };
    // The new size counts only once the platform reports it; measuring sooner could read the
    // upright layout.
    co_await Until(turned, 5, "the window to turn to landscape");
    co_await engine::WaitForSeconds{0.5};
    check.landscape = ScreenRect(header);
    check.landscapeBoard = BoardScreenRect();
    TakeShot("landscape");
    // Lets the landscape frame be drawn and saved before the window changes again.
    co_await engine::NextFrame{};
    SDL_SetWindowSize(window, 480, 854);
    const std::function<bool()> back = [this] {
        return world().platform().ScreenWidth() == 480 && world().platform().ScreenHeight() == 854;
    };
    co_await Until(back, 5, "the window to turn upright again");
    co_await engine::WaitForSeconds{0.5};
    check.after = ScreenRect(header);
    TakeShot("upright-again");
    co_await engine::NextFrame{};
    // Stored only at the end, so a wait that throws leaves `resizeCheck` empty rather than half
    // filled.
    resizeCheck = check;
}

}  // namespace kolbrisk::test
