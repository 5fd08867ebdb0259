#include "LoadGames.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

namespace kolbrisk::test {

int Setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

std::vector<PlayedGame> DistinctGames(const LoadShape& shape) {
    TempFolder folder;
    std::vector<PlayedGame> games;
    std::mutex mutex;
    // Rounds, bounded, until enough games are long enough.
    for (int round = 0; round < 20 && static_cast<int>(games.size()) < shape.games; ++round) {
        const int perPlayer =
            std::max(1, (shape.games - static_cast<int>(games.size())) * (shape.minMoves > 1 ? 3 : 1) /
                            shape.players + 1);
        std::vector<std::thread> players;
        for (int p = 0; p < shape.players; ++p) {
            players.emplace_back([&, p] {
                std::string name = "round";
                name += std::to_string(round) + "-player" + std::to_string(p);
                const std::string dir = (folder.Path() / name).string();
                const int32_t seed = 1'000'000 * (1 + p) + 50'000 * round;
                RunCommand(std::string(KOLBRISK_SELFPLAY_PROGRAM) + " --strategy " +
                                 std::to_string(shape.strategy) + " --games " +
                                 std::to_string(perPlayer) + " --seed " + std::to_string(seed) +
                                 " --moves-out " + dir + " > /dev/null 2>&1");
                for (int k = 1; k <= perPlayer; ++k) {
                    std::ifstream in(dir + "/game-" + std::to_string(k) + ".json");
                    const nlohmann::json game = nlohmann::json::parse(in, nullptr, false);
                    if (game.is_discarded() || !game.contains("moves") ||
                        static_cast<int>(game["moves"].size()) < shape.minMoves) {
                        continue;
                    }
                    PlayedGame played;
                    played.seed = game["seed"].get<int32_t>();
                    for (const auto& move : game["moves"]) {
                        played.moves.push_back(
                            {move[0].get<uint8_t>(), move[1].get<uint8_t>()});
                    }
                    std::lock_guard lock(mutex);
                    games.push_back(std::move(played));
                }
            });
        }
        for (std::thread& t : players) {
            t.join();
        }
    }
    games.resize(std::min(games.size(), static_cast<size_t>(shape.games)));
    return games;
}


std::vector<std::string> Bodies(const std::vector<PlayedGame>& games, double& moves) {
    std::vector<std::string> bodies;
    moves = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        const std::vector<uint8_t> body = SubmissionBody(games[i], KeyFor(static_cast<uint32_t>(i)));
        bodies.emplace_back(body.begin(), body.end());
        moves += static_cast<double>(games[i].moves.size()) / static_cast<double>(games.size());
    }
    return bodies;
}

}  // namespace kolbrisk::test
