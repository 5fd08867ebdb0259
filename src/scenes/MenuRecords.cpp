#include "scenes/MenuRecords.h"

#include <optional>
#include <string>

#include "engine/Service.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "protocol/NumberFormat.h"
#include "shell/GameEngine.h"
#include "shell/PlayerStats.h"

namespace kolbrisk::scenes {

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
    const auto* gameEngine = engine::FindService<shell::GameEngine>("GameEngine");
    const int best =
        gameEngine && gameEngine->playerStats ? gameEngine->playerStats->GetBestScore() : 0;
    // A new player has no record yet: nothing to show.
    Say(bestText, best > 0 ? "BEST " + protocol::NumberFormat::formatNumber(best) : "");

    // The same check the game makes before resuming, so the line never promises a save that
    // the game would throw away.
    if (board.width <= 0 || board.height <= 0) {
        Say(savedGameText, "");  // no board to check a save against: never one to delete
        return;
    }
    game::GameSaveFileManager saves(world().storage(), board);
    const std::optional<core::GameSave> saved = saves.Load();
    Say(savedGameText, saved
                           ? "Your game of " + protocol::NumberFormat::formatNumber(saved->Score) +
                                 " points is waiting"
                           : "");
}

}  // namespace kolbrisk::scenes
