// A scripted player of the whole app: the consent question on the main menu, the tutorial, a
// game played to its game over (its first moves the hints', then three more hints earned with
// a video once none are left), the global rankings (closed past an advert) and sharing from the
// game-over panel, a new game from it, back to the menu and out with the back key. It plays through
// SDL's event queue as a person would, finding where to press from what the screen shows, and asks
// for a screenshot at each stage.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SdlEvents.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace kolbrisk::engine {
class Node;
class SdlPlatform;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {
class Tile;
}

namespace kolbrisk::scenes {
struct GameScene;
}

namespace kolbrisk::test {

class AppPlayer : public engine::Component {
public:
    // Real games end sooner or later; a run that needs more moves than this has lost its way.
    static constexpr int MAX_MOVES = 300;
    // Moves the hints choose before the player turns to filling the board, so that the game
    // shows merges and then reaches its game over in few turns; as many as a new player's
    // hints, so the next press finds none left.
    static constexpr int SCORING_MOVES = 3;
    // Steps of a drag between pressing and releasing: enough for the tile to follow the pointer
    // past the drag threshold, as a finger would.
    static constexpr int DRAG_STEPS = 6;
    // The board's captions, in the order they were first seen.
    std::vector<std::string> captionsShown;
    // Hints held after the video's reward.
    int hintsAfterVideo = -1;

    struct Shot {
        std::string stage;
        std::filesystem::path path;
    };
    // What the "drag" shot must show: the dragged tile held over another, its centre moved past
    // the covered tile's centre, so that the covered number, if drawn over the dragged tile,
    // would land where the dragged tile shows only its own colour. Screen pixels, origin lower
    // left.
    struct DragShot {
        engine::Vec2 coveredCentre;
        engine::Vec2 draggedCentre;
        float cellPixels = 0;
        engine::Color draggedColour;
        engine::Color numberColour;
    };
    // The header's screen rectangle before, during and after a resize in the middle of a game.
    struct ResizeCheck {
        engine::Rect before;
        engine::Rect landscape;
        engine::Rect landscapeBoard;  // the board's own rectangle, header excluded
        engine::Rect after;
    };

    // Set before the first frame.
    // The whole script above, or the day's game alone: the Daily entry, its board played to its
    // game over, the same board again as practice, and back to the menu.
    bool dailyOnly = false;
    SDL_Window* window = nullptr;
    const engine::SdlPlatform* platform = nullptr;
    std::filesystem::path shotFolder;

    // Why the script stopped early; empty while it goes to plan.
    std::string failure;
    // The last back key has been pressed: the app should quit on it.
    bool finished = false;
    int movesPlayed = 0;
    // The game-over panel's shares of the last 24 hours, 7 days and 28 days, as shown.
    std::vector<std::string> shownShares;
    std::vector<Shot> shots;
    std::optional<DragShot> dragShot;
    std::optional<ResizeCheck> resizeCheck;
    // The back key with the restart question open closed the question and nothing else.
    bool backClosedTheDialog = false;
    // What the day's game said where the player looks, by stage ("menu", "board", "over-title",
    // "over-play", "practice", "menu-after"), in the daily script.
    std::vector<std::pair<std::string, std::string>> dailySaid;

    void Start() override;
    // Writes the screenshot asked for in this frame, from the drawn and not yet shown frame.
    void FrameDrawn(SDL_Renderer* renderer);

private:
    engine::Routine Play();
    engine::Routine Script();
    engine::Routine OpenGameFromMenu();
    engine::Routine AnswerConsent();
    engine::Routine VisitMenuDialogs();
    engine::Routine PlayTutorial();
    engine::Routine PlayToGameOver();
    engine::Routine PlayHintedMove();
    engine::Routine ShotOfCaption();
    engine::Routine EarnHintsWithAVideo();
    engine::Routine PlayMove(rules::Tile* tile1, rules::Tile* tile2);
    engine::Routine VisitRankings();
    engine::Routine ShareScore();
    engine::Routine RestartFromPanel();
    engine::Routine QuitWithBackKey();
    engine::Routine DailyScript();
    // Leaves the game through its menu's exit and waits for the main menu.
    engine::Routine ExitToMenu();
    std::string MenuText(const char* name) const;
    std::string HeaderMode() const;
    // Plays the move as a drag that holds the tile over its target for a screenshot first.
    engine::Routine DragWithShot(rules::Tile& dragged, rules::Tile& covered);
    // Turns the window to landscape and back between two moves.
    engine::Routine ResizeMidGame();
    engine::Rect BoardScreenRect() const;

    // Steps frames until `done` holds; throws when `seconds` of game time pass first.
    engine::Routine Until(const std::function<bool()>& done, double seconds, const char* what);
    engine::Routine Tap(const engine::Node& node);
    // Taps `open`, waits until `shown` is on screen, takes the shot and taps `close` away.
    engine::Routine OpenAndClose(const engine::Node& open, const engine::Node& shown,
                                 const engine::Node& close, const char* stage);
    engine::Routine TapAt(engine::Vec2 screen);
    engine::Routine Drag(engine::Vec2 from, engine::Vec2 to);
    engine::Routine PressBack();
    void TakeShot(const char* stage);
    // A node below `parent`, at any depth; throws when there is none.
    static engine::Node& Within(engine::Node& parent, const char* name);

    scenes::GameScene& Game() const;
    engine::Node& MenuNode(const char* name) const;
    bool WaitingForMove() const;
    engine::Vec2 ScreenOf(const engine::Node& node) const;
    // The swap chosen by the game's swap evaluation that fills the board fastest: the fewest
    // points, with the highest board after it.
    std::pair<rules::Tile*, rules::Tile*> ChooseMove() const;

    std::optional<SdlEvents> _events;
    std::optional<std::string> _pendingShot;
    std::string _lastCaption;
};

}  // namespace kolbrisk::test
