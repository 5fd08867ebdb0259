/*
 * Fills two optional text lines from the player's statistics and a callback that reads storage.
 * Start calls Refresh once, and later calls recompute both lines from scratch.
 */
#include "shell/MenuRecords.h"

#include <optional>
#include <string>

#include "engine/Service.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/GameEngine.h"
#include "shell/NumberFormat.h"
#include "shell/PlayerStats.h"

namespace kolbrisk::shell {

namespace {

void Say(const engine::Ref<engine::Text>& line, const std::string& text) {
    if (!line) {
        return;
    }
    line->text = text;
    line->node().SetActive(!text.empty());
}

}  // namespace

void MenuRecords::Start() {
    Refresh();
}

void MenuRecords::Refresh() {
    const auto* gameEngine = engine::FindService<GameEngine>("GameEngine");
    // A missing GameEngine or missing statistics count as a best of 0, which hides the line.
    const int best =
        gameEngine && gameEngine->playerStats ? gameEngine->playerStats->GetBestScore() : 0;
    // A new player has no record yet: nothing to show.
    Say(bestText, best > 0 ? "BEST " + NumberFormat::formatNumber(best) : "");

    const std::optional<int> saved =
        savedGameScore ? savedGameScore(world().storage()) : std::nullopt;
    // Tests the optional and not its number, so a saved game with 0 points is still announced.
    Say(savedGameText,
        saved ? "Your game of " + NumberFormat::formatNumber(*saved) + " points is waiting" : "");
}

}  // namespace kolbrisk::shell
