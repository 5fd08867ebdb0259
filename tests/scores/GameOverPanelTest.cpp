// The game-over panel: its score texts, the status line at the fixed rate while the game is
// submitted, the count-up of the three percentages, the buttons that wait for the answer, and
// the local record of the game.
#include "scores/GameOverPanel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/GameController.h"
#include "scores/ScoreSender.h"
#include "shell/AudioController.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::scores {
namespace {

// "<digits>.<digit> %", the count-up's text between its start and its end.
bool OneDecimalPercent(const std::string& text) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || text.size() != dot + 4 ||
        text.compare(dot + 2, 2, " %") != 0 ||
        !std::isdigit(static_cast<unsigned char>(text[dot + 1]))) {
        return false;
    }
    for (size_t i = 0; i < dot; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

using test::GameScreenFixture;

TEST(GameOverPanelTextTest, CountUpTexts) {
    struct Case {
        float value;
        float target;
        const char* text;
    };
    const Case cases[] = {
        {40, 40, "40 %"},            // a whole final value drops its decimal
        {12, 12, "12 %"},            //
        {40.25f, 40.25f, "40.2 %"},  // halves go to the even neighbour
        {40.75f, 40.75f, "40.8 %"},  //
        {3.2f, 3.2f, "3.2 %"},       //
        {0, 0, "0 %"},               //
        {7, 40, "7.0 %"},            // on the way the decimal always shows
        {39.97f, 40, "40.0 %"},      // rounded up but not there yet
        {0.05f, 0.05f, "0.1 %"},     // just above the half as a float, which is what it is
        {0.04f, 0.04f, "0 %"},       //
        {99.95f, 99.95f, "99.9 %"},  // just below the half as a float
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameOverPanel::PercentText(c.value, c.target), c.text)
            << c.value << " on the way to " << c.target;
    }
}

struct GameOverPanelTest : ::testing::Test {
    GameScreenFixture f;
    GameOverPanel* panel = nullptr;
    ScoreSender* sender = nullptr;

    void SetUp() override {
        f.Show();
        panel = f.s->gameOverPanel;
        // Without a network the sender fails every attempt and retries every 5 seconds.
        sender =
            &f.s->gameController->node().CreateChild("ScoreSender").AddComponent<ScoreSender>();
        panel->scoreSender = sender;
    }
    void Open(int score = 1234567, int best = 2000000) {
        panel->SetScores(score, best, 9);
        panel->ShowAndSlideIn();
    }
    void Answer(float p24, float p7, float p28, std::string shareId = "s1",
                std::optional<protocol::DailyPosition> daily = std::nullopt) {
        protocol::GlobalRank rank;
        rank.Daily = std::move(daily);
        rank.Comparison24h.HigherThanPercent = p24;
        rank.Comparison7d.HigherThanPercent = p7;
        rank.Comparison28d.HigherThanPercent = p28;
        rank.ShareId = std::move(shareId);
        sender->globalRank = std::make_shared<const protocol::GlobalRank>(rank);
        sender->state = SendState::Finished;
    }
    // The scores file's lines, without the date.
    std::vector<std::string> Records() const {
        std::vector<std::string> lines;
        const std::string text = f.root.h.storage.Read("gamescores.txt").value_or("");
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            const std::string line = text.substr(start, end - start);
            lines.push_back(line.substr(line.find('#') + 1));
        }
        return lines;
    }
    const std::string& Status() const { return panel->sendindPanelLabel->text; }
    bool Spinning() const { return f.root.audio.SourceOf("Spin").IsPlaying(); }
};

// Frames of 1/60 s against fixed steps of 1/50 s: a dot every 25 steps, the text every 3.
TEST_F(GameOverPanelTest, StatusLineFollowsTheSubmission) {
    Open();
    EXPECT_EQ(panel->scoreValue->text, "1 234 567");
    EXPECT_EQ(panel->bestValue->text, "2 000 000");
    sender->state = SendState::Sending;
    f.root.h.Step(6);  // 5 steps
    EXPECT_EQ(Status(), "Submitting your score\n.");
    f.root.h.Step(28);  // 28 steps
    EXPECT_EQ(Status(), "Submitting your score\n..");
    f.root.h.Step(30);  // 53 steps
    EXPECT_EQ(Status(), "Submitting your score\n...");
    f.root.h.Step(30);  // 78 steps
    EXPECT_EQ(Status(), "Submitting your score\n.");

    // The service cannot be reached: a count-down to the next attempt, from 5 s to 1 s.
    sender->state = SendState::Error;
    sender->retryTimeout = ScoreSender::RETRY_SECONDS;
    f.root.h.Step(4);
    EXPECT_EQ(Status(), "Error submitting score\nRetrying in 5 s");
    f.root.StepSeconds(4.2);
    EXPECT_EQ(Status(), "Error submitting score\nRetrying in 1 s");
    f.root.StepSeconds(0.9);
    EXPECT_EQ(Status(), "Error submitting score\nRetrying in 5 s") << "the next attempt failed";
    EXPECT_TRUE(panel->sendingPanel->ActiveSelf());

    Answer(50, 50, 50);
    f.root.h.Step(2);
    EXPECT_FALSE(panel->sendingPanel->ActiveSelf());
}

// A daily game's answer puts its place among the day's games in the title; the next game's
// panel starts from the plain title again.
TEST_F(GameOverPanelTest, ADailyGamesPlaceTakesTheTitle) {
    Open();
    EXPECT_EQ(panel->gameOverLabel->text, "GAME OVER");
    Answer(50, 50, 50, "s1", protocol::DailyPosition{"20261225", 12, 340});
    f.root.StepSeconds(1.3);
    EXPECT_EQ(panel->gameOverLabel->text, "DAILY \u00b7 12th of 340");

    panel->Hide();
    Open();
    Answer(50, 50, 50, "s2");
    f.root.StepSeconds(1.3);
    EXPECT_EQ(panel->gameOverLabel->text, "GAME OVER");
}

// A challenge game's title says how it stands against the score that challenged it.
TEST_F(GameOverPanelTest, AChallengesTitleComparesWithTheScoreToBeat) {
    const struct {
        int score;
        const char* title;
    } cases[] = {{5000, "BEATEN BY 766"}, {4234, "TIED AT 4 234"}, {1200, "SHORT BY 3 034"}};
    f.s->gameController->PlayChallenge(77, 4234);
    for (const auto& c : cases) {
        Open(c.score, 9000);
        f.root.StepSeconds(0.1);
        EXPECT_EQ(panel->gameOverLabel->text, c.title) << c.score;
        panel->Hide();
    }
}

TEST_F(GameOverPanelTest, RankButtonsWaitForTheAnswer) {
    Open();
    sender->state = SendState::Sending;
    f.root.StepSeconds(2);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FALSE(panel->globalRankingsButton->interactable);
    EXPECT_FALSE(panel->shareButton->interactable);
    EXPECT_TRUE(panel->playButton->interactable);
    f.Tap(*panel->globalRankingsButton);
    EXPECT_TRUE(f.events.empty()) << "an unpressable button does nothing";

    Answer(50, 50, 50, "");
    f.root.h.Step(1);
    EXPECT_TRUE(panel->globalRankingsButton->interactable);
    EXPECT_FALSE(panel->shareButton->interactable) << "no share id, nothing to share";
    f.Tap(*panel->globalRankingsButton);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.events[0].name, "show_global_rankings");
}

// 3.2 shows at once without the spin and waits half a second; 40.25 counts over 2.2 s with one
// decimal; 0 shows at once and nothing waits after it.
TEST_F(GameOverPanelTest, PercentagesCountUpOneAfterAnother) {
    // With a device attached that pulls nothing, a sound once played stays playing.
    f.root.h.world.audio().SetDeviceAttached(true);
    Open();
    Answer(3.2f, 40.25f, 0);
    f.root.StepSeconds(1.25);  // the slide-in; the answer is taken on the next frame
    f.root.h.Step(1);
    EXPECT_EQ(panel->higherPercentageValue24h->text, "3.2 %");
    EXPECT_FALSE(Spinning());
    EXPECT_EQ(panel->higherPercentageValue7d->text, "");
    f.root.StepSeconds(0.5);
    EXPECT_TRUE(Spinning());
    for (int i = 0; i < 4; ++i) {
        f.root.StepSeconds(0.5);
        EXPECT_TRUE(OneDecimalPercent(panel->higherPercentageValue7d->text))
            << panel->higherPercentageValue7d->text;
    }
    EXPECT_EQ(panel->higherPercentageValue28d->text, "");
    f.root.StepSeconds(0.25);
    EXPECT_EQ(panel->higherPercentageValue7d->text, "40.2 %");
    EXPECT_EQ(panel->higherPercentageValue28d->text, "");
    f.root.StepSeconds(0.5);
    EXPECT_EQ(panel->higherPercentageValue28d->text, "0 %");
}

TEST_F(GameOverPanelTest, RecordIsStoredAfterFiveSecondsAndAgainWithTheAnswer) {
    Open(300, 500);
    sender->state = SendState::Sending;
    f.root.StepSeconds(4.9);
    EXPECT_TRUE(Records().empty());
    f.root.StepSeconds(0.2);
    EXPECT_EQ(Records(), (std::vector<std::string>{"300#9#-1.0#-1.0#-1.0"}));

    Answer(87.25f, 12, 3);
    f.root.h.Step(1);
    EXPECT_EQ(Records(), (std::vector<std::string>{"300#9#-1.0#-1.0#-1.0", "300#9#87.3#12.0#3.0"}));
    panel->Hide();
    EXPECT_EQ(Records().size(), 2u) << "hiding stores only a record not stored yet";
}

TEST_F(GameOverPanelTest, AnAnswerWithinFiveSecondsIsTheOnlyRecord) {
    Open(300, 500);
    Answer(50, 40, 30);
    f.root.StepSeconds(6);
    EXPECT_EQ(Records(), (std::vector<std::string>{"300#9#50.0#40.0#30.0"}));
}

TEST_F(GameOverPanelTest, HidingBeforeTheTimeoutStoresTheRecordOnce) {
    Open(300, 500);
    sender->state = SendState::Sending;
    f.root.StepSeconds(1);
    panel->Hide();
    EXPECT_FALSE(panel->node().ActiveSelf());
    f.root.StepSeconds(6);
    EXPECT_EQ(Records(), (std::vector<std::string>{"300#9#-1.0#-1.0#-1.0"}));
}

}  // namespace
}  // namespace kolbrisk::scores
