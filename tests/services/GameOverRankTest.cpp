// The whole game screen against the local services, as `make play` runs it: a game played to its
// end shows on the game-over panel the rank the score service gave it among the stored scores,
// and the scene's share client gets a link whose page is served.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "game/GameController.h"
#include "protocol/GlobalRankSerializer.h"
#include "protocol/NumberFormat.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scores/GameOverPanel.h"
#include "scores/ScoreSender.h"
#include "scores/ShareScoreClient.h"
#include "support/GameScreenFixture.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::services {
namespace {

TEST(GameOverRankTest, PanelShowsTheServiceRankAndTheShareLinkOpens) {
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames();
    const test::PlayedGame& played = games[0];
    // Two earlier games, so that the rank places the new score among others. Their bodies are
    // made before the game screen's world exists: one world at a time.
    std::vector<std::vector<uint8_t>> earlier;
    std::vector<int32_t> scores;
    for (size_t i = 0; i < 3; ++i) {
        const std::vector<uint8_t> body = test::SubmissionBody(games[i], test::KeyFor(100 + i));
        scores.push_back(protocol::ScoreSubmission::ReadBody(body)->score);
        if (i > 0) {
            earlier.push_back(body);
        }
    }
    test::ProgramServices services;
    {
        engine::Http http;
        for (const std::vector<uint8_t>& body : earlier) {
            auto request = http.Put(services.BaseUrl() + scores::ScoreSender::PATH, body);
            ASSERT_TRUE(test::StepUntilDone(http, *request));
            ASSERT_EQ(request->Status(), 200);
        }
    }

    test::ScreenSetup setup;
    setup.addresses.score = services.BaseUrl();
    setup.addresses.site = services.BaseUrl();
    test::GameScreenFixture f(setup);
    f.Show();
    f.s->gameController->StartNewGame(played.seed);
    f.StepUntilWaiting();
    for (const core::TurnData& move : played.moves) {
        ASSERT_TRUE(f.WaitingForMove());
        const rules::Grid& grid = *f.s->grid;
        const auto tileAt = [&](int index) {
            return grid.GetTile({float(index % grid.width), float(index / grid.width)});
        };
        f.s->moveController->Swap(tileAt(move.Tile1Idx), tileAt(move.Tile2Idx));
        f.StepUntilWaiting();
    }
    ASSERT_TRUE(f.s->gameController->IsGameOver());

    const int below = static_cast<int>(
        std::count_if(scores.begin() + 1, scores.end(), [&](int32_t s) { return s < scores[0]; }));
    const float percent = static_cast<float>(100.0 * below / 3);
    const std::string shown = protocol::NumberFormat::formatPercent(percent, true) + " %";
    scores::GameOverPanel& panel = *f.s->gameOverPanel;
    const auto answered = [&] {
        return panel.higherPercentageValue24h->text == shown && panel.shareButton->interactable;
    };
    ASSERT_TRUE(test::StepWithNetworkUntil(f.root.h, *f.http, answered))
        << panel.higherPercentageValue24h->text << " instead of " << shown;

    const std::string shareId = f.s->scoreSender->globalRank->ShareId;
    scores::ShareScoreClient& client = *f.s->shareScoreClient;
    engine::RoutineHandle sharing = client.StartRoutine(client.Share(shareId));
    ASSERT_TRUE(test::StepWithNetworkUntil(f.root.h, *f.http, [&] { return sharing.IsDone(); }));
    ASSERT_FALSE(client.error);
    EXPECT_EQ(client.shareUrl, services.BaseUrl() + "/s/" + shareId);
    const std::string page = test::RunCommand("curl -s '" + client.shareUrl + "'");
    EXPECT_NE(page.find(protocol::NumberFormat::formatNumber(scores[0])), std::string::npos)
        << page;
    EXPECT_EQ(services.Scores(), 3);
}

}  // namespace
}  // namespace kolbrisk::services
