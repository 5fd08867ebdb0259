// The global statistics panel in the real game scene: opened from the game-over panel with the
// answer, it slides down into view on the 24-hour period, switches periods in place, lays the
// distributions out as grids that grow with their rows, and slides away when closed.
#include "scores/GlobalStatsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "scenes/GlobalStatsScreen.h"
#include "scores/ComparePanel.h"
#include "scores/DistributionPanel.h"
#include "scores/DistributionValue.h"
#include "scores/GameOverPanel.h"
#include "scores/PeriodButton.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::scores {
namespace {

using test::GameScreenFixture;

protocol::GlobalRankDistribution Buckets(int count, const std::string& prefix) {
    protocol::GlobalRankDistribution values;
    for (int i = 0; i < count; ++i) {
        values.push_back({prefix + std::to_string(i), std::to_string(10 + i) + ".5"});
    }
    return values;
}

// A different comparison and different grids in each period, so a mix-up shows.
std::shared_ptr<const protocol::GlobalRank> ThreePeriods() {
    protocol::GlobalRank rank;
    rank.Comparison24h = {1234, 56, 87.0f, 13.0f};
    rank.Comparison7d = {20000, 3000, 87.46f, 12.54f};
    rank.Comparison28d = {5, 0, 100, 0};
    rank.ScoreDistribution24h = Buckets(5, "s24-");
    rank.ScoreDistribution7d = Buckets(3, "s7-");
    rank.ScoreDistribution28d = {};
    rank.NumberDistribution24h = Buckets(7, "n24-");
    rank.NumberDistribution7d = Buckets(6, "n7-");
    rank.NumberDistribution28d = Buckets(1, "n28-");
    rank.ShareId = "s1";
    return std::make_shared<const protocol::GlobalRank>(rank);
}

// The entries of a grid that are still there (removed ones go at the end of the frame).
std::vector<const DistributionValue*> Entries(const DistributionPanel& panel) {
    std::vector<const DistributionValue*> entries;
    for (const auto& child : panel.valuesRoot->Children()) {
        // Switching periods replaces the entries, and the old ones can still be children for the
        // rest of the frame. Without this check a look right after a tap could count 5 old and 3
        // new entries as 8.
        if (!child->IsDestroyed()) {
            entries.push_back(child->GetComponent<DistributionValue>());
        }
    }
    return entries;
}

float Height(const engine::Component& c) {
    return c.node().GetComponent<engine::RectTransform>()->sizeDelta.y;
}

struct GlobalStatsPanelTest : ::testing::Test {
    GameScreenFixture f;
    GlobalStatsPanel* stats = nullptr;
    GameOverPanel* gameOver = nullptr;
    engine::RectTransform* rect = nullptr;

    void SetUp() override {
        f.Show();
        stats = f.s->globalStatsPanel;
        gameOver = f.s->gameOverPanel;
        rect = stats->node().GetComponent<engine::RectTransform>();
    }
    void GameOverWithAnswer(std::shared_ptr<const protocol::GlobalRank> rank) {
        f.GameOverWithAnswer(std::move(rank));
    }
    std::vector<bool> Selected() const {
        return {stats->button24h->IsSelected(), stats->button7d->IsSelected(),
                stats->button28d->IsSelected()};
    }
    std::vector<std::string> CompareTexts() const {
        const ComparePanel& c = *stats->comparePanel;
        return {c.higherPercent->text, c.higherCount->text, c.lowerPercent->text,
                c.lowerCount->text};
    }
    engine::Button& PeriodButtonOf(PeriodButton* button) const {
        return *button->node().GetComponent<engine::Button>();
    }
};

TEST_F(GlobalStatsPanelTest, WaitsAboveTheScreenUntilTheRankingsButtonOpensIt) {
    EXPECT_FALSE(stats->node().ActiveSelf());
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 1);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 2);

    GameOverWithAnswer(ThreePeriods());
    EXPECT_EQ(stats->scoreText->text, "12 345");
    EXPECT_EQ(stats->numberText->text, "9");
    f.Tap(*gameOver->globalRankingsButton);
    EXPECT_TRUE(stats->node().ActiveSelf());
    EXPECT_EQ(stats->ShownGlobalRank(), gameOver->ShownGlobalRank());
    EXPECT_GT(rect->anchorMin.y, 0) << "still sliding in";
    f.root.StepSeconds(1);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 1);

    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(CompareTexts(), (std::vector<std::string>{"87 %", "1 234", "13 %", "56"}));
    const PeriodButton& day = *stats->button24h;
    EXPECT_EQ(day.image->color, day.selectedColor);
    EXPECT_EQ(day.text->color, day.selectedTextColor);
    EXPECT_EQ(stats->button7d->image->color, stats->button7d->normalColor);
    EXPECT_EQ(stats->button7d->text->color, stats->button7d->normalTextColor);
}

TEST_F(GlobalStatsPanelTest, PeriodButtonsShowTheirPeriodsAndShowingStartsAt24Hours) {
    GameOverWithAnswer(ThreePeriods());
    f.Tap(*gameOver->globalRankingsButton);
    f.root.StepSeconds(1);

    f.Tap(PeriodButtonOf(stats->button7d));
    EXPECT_EQ(stats->PeriodOption(), 2);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    // 87.46 and 12.54 are rounded to one decimal, while the 87.0 of the 24 hours drops its decimal
    // and reads 87 %.
    EXPECT_EQ(CompareTexts(), (std::vector<std::string>{"87.5 %", "20 000", "12.5 %", "3 000"}));
    ASSERT_EQ(Entries(*stats->scoreDistributionPanel).size(), 3u);
    EXPECT_EQ(Entries(*stats->scoreDistributionPanel)[0]->labelText->text, "s7-0");
    EXPECT_EQ(Entries(*stats->numberDistributionPanel).size(), 6u);

    f.Tap(PeriodButtonOf(stats->button28d));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(CompareTexts(), (std::vector<std::string>{"100 %", "5", "0 %", "0"}));
    EXPECT_TRUE(Entries(*stats->scoreDistributionPanel).empty());
    EXPECT_FLOAT_EQ(Height(*stats->scoreDistributionPanel), scenes::statsLook::BASE_HEIGHT)
        << "an empty grid leaves the base height";
    ASSERT_EQ(Entries(*stats->numberDistributionPanel).size(), 1u);
    EXPECT_EQ(Entries(*stats->numberDistributionPanel)[0]->labelText->text, "n28-0");

    f.Tap(*f.s->globalStatsPanel->node().FindChild("Layout/CloseButton")->GetComponent<engine::Button>());
    // The slide out takes a second, and the panel has to be off before the next tap; otherwise
    // this would test reopening in the middle of closing, which the last test does.
    f.root.StepSeconds(1.1);
    ASSERT_FALSE(stats->node().ActiveSelf());
    f.Tap(*gameOver->globalRankingsButton);
    // The panel was closed on 28 days, so finding option 1 shows that opening resets the period.
    EXPECT_EQ(stats->PeriodOption(), 1);
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(CompareTexts()[0], "87 %");
}

// Seven values in three columns: rows 0, 0, 0, 1, 1, 1, 2 and columns 0, 1, 2, 0, 1, 2, 0; the
// height counts whole rows only. The number grid follows right below the score grid.
TEST_F(GlobalStatsPanelTest, DistributionsAreGridsOfRowsAndTheSecondFollowsTheFirst) {
    GameOverWithAnswer(ThreePeriods());
    f.Tap(*gameOver->globalRankingsButton);
    f.root.StepSeconds(1);
    const DistributionPanel& numbers = *stats->numberDistributionPanel;
    const std::vector<const DistributionValue*> entries = Entries(numbers);
    ASSERT_EQ(entries.size(), 7u);
    const float entryHeight = scenes::statsLook::ENTRY_HEIGHT;
    const float gap = numbers.rowGap;
    // The row and column tables below hold for three columns only: entry i is in row i / 3 and
    // column i % 3, so entry 5 is in row 1, column 2.
    ASSERT_FLOAT_EQ(numbers.columns, 3);
    const int rows[] = {0, 0, 0, 1, 1, 1, 2};
    const int columns[] = {0, 1, 2, 0, 1, 2, 0};
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& r = *entries[i]->node().GetComponent<engine::RectTransform>();
        const float column = static_cast<float>(columns[i]);
        // The width comes from the anchors alone: column 1 spans 1/3 to 2/3 with no offset. With
        // both y anchors at 1 the entry hangs from the top, so its row shows as a negative y:
        // entry 6 lies at -2 * (gap + entryHeight).
        EXPECT_FLOAT_EQ(r.anchorMin.x, column / 3) << "entry " << i;
        EXPECT_FLOAT_EQ(r.anchorMax.x, (column + 1) / 3) << "entry " << i;
        EXPECT_FLOAT_EQ(r.anchorMin.y, 1) << "entry " << i;
        EXPECT_FLOAT_EQ(r.anchorMax.y, 1) << "entry " << i;
        EXPECT_FLOAT_EQ(r.anchoredPosition.x, 0) << "entry " << i;
        EXPECT_FLOAT_EQ(r.anchoredPosition.y, -static_cast<float>(rows[i]) * (gap + entryHeight))
            << "entry " << i;
        EXPECT_EQ(entries[i]->labelText->text, "n24-" + std::to_string(i));
        EXPECT_EQ(entries[i]->valueText->text, std::to_string(10 + i) + ".5 %");
    }
    EXPECT_FLOAT_EQ(Height(numbers), 2 * (entryHeight + gap) + numbers.baseHeight);

    // Five score buckets in two columns: two whole rows, the fifth in the base height's room.
    const DistributionPanel& scores = *stats->scoreDistributionPanel;
    ASSERT_FLOAT_EQ(scores.columns, 2);
    EXPECT_FLOAT_EQ(Height(scores), 2 * (entryHeight + gap) + scores.baseHeight);
    const auto& scoreRect = *scores.node().GetComponent<engine::RectTransform>();
    const auto& numberRect = *numbers.node().GetComponent<engine::RectTransform>();
    // Positions grow upward, so going below the score grid means subtracting its height and the
    // gap from its y.
    EXPECT_FLOAT_EQ(numberRect.anchoredPosition.y,
                    scoreRect.anchoredPosition.y - Height(scores) - GlobalStatsPanel::PANEL_GAP);
    const float across = numberRect.anchoredPosition.x;
    f.Tap(PeriodButtonOf(stats->button7d));  // three score buckets: one whole row
    // 3 / 2 gives one whole row where five buckets had two, so the number grid moves up by
    // entryHeight + gap. The expected value is spelled out instead of calling Height, which makes
    // it check the score grid's new height as well.
    EXPECT_FLOAT_EQ(numberRect.anchoredPosition.y, scoreRect.anchoredPosition.y -
                                                       (entryHeight + gap + scores.baseHeight) -
                                                       GlobalStatsPanel::PANEL_GAP);
    EXPECT_FLOAT_EQ(numberRect.anchoredPosition.x, across);
}

TEST_F(GlobalStatsPanelTest, ClosingSlidesUpForASecondThenSwitchesOff) {
    GameOverWithAnswer(ThreePeriods());
    f.Tap(*gameOver->globalRankingsButton);
    f.root.StepSeconds(1);
    stats->Close();
    EXPECT_TRUE(stats->Closing());
    // Halfway through, the test asks only for a place strictly between the two ends, so it holds
    // whatever curve the slide follows.
    f.root.StepSeconds(0.5);
    EXPECT_TRUE(stats->node().ActiveSelf());
    EXPECT_GT(rect->anchorMin.y, 0);
    EXPECT_LT(rect->anchorMin.y, 1);
    // This adds up to 1.05 s, just past the end of the slide. The panel is then back at 1 to 2,
    // where the first test found it, ready to slide in again.
    f.root.StepSeconds(0.55);
    EXPECT_FALSE(stats->node().ActiveSelf());
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 1);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 2);

    // Opened again while closing: it comes back and stays.
    f.Tap(*gameOver->globalRankingsButton);
    f.root.StepSeconds(1);
    stats->Close();
    f.root.StepSeconds(0.3);
    f.Tap(*gameOver->globalRankingsButton);
    // This is longer than the 0.7 s the interrupted close had left, so a close that was still
    // running would have switched the panel off by now.
    f.root.StepSeconds(1.5);
    EXPECT_TRUE(stats->node().ActiveSelf());
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0);
}

}  // namespace
}  // namespace kolbrisk::scores
