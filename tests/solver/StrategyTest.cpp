// The seven choice rules folded over the candidates, with scripted tie-break draws so that every
// case is exact, plus the real generator's repeatability.
#include "solver/Strategy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "solver/Strategy1.h"
#include "solver/Strategy2.h"
#include "solver/Strategy3.h"
#include "solver/Strategy4.h"
#include "solver/Strategy5.h"
#include "solver/Strategy6.h"
#include "solver/Strategy7.h"

namespace kolbrisk::solver {
namespace {

constexpr int BOARD_HEIGHT = 7;  // the game's board rows

// A strategy whose tie-break draws come from a script; it counts the draws it was asked for.
template <class Rule>
class Scripted : public Rule {
public:
    template <class... RuleArgs>
    explicit Scripted(std::vector<double> draws, RuleArgs... ruleArgs)
        : Rule(ruleArgs...), _draws(std::move(draws)) {}
    int draws = 0;

protected:
    // Replaces the strategy's own source of draws. Running past the script is recorded as a
    // failure and answered with 0, so the test goes on without reading beyond the vector.
    double NextRandom() override {
        if (draws >= static_cast<int>(_draws.size())) {
            ADD_FAILURE() << "unexpected draw";
            return 0;
        }
        // The counter is also the index of the next draw, so it goes up only when a scripted value
        // is handed out.
        return _draws[draws++];
    }

private:
    std::vector<double> _draws;
};

struct ScriptedStrategy {
    std::unique_ptr<Strategy> strategy;
    // Points into the object that strategy owns, so it is valid only as long as that object lives.
    // Moving this struct keeps it valid, since the strategy itself stays in place on the heap.
    const int* draws;
};

template <class Rule, class... RuleArgs>
ScriptedStrategy Make(std::vector<double> draws, RuleArgs... ruleArgs) {
    auto scripted = std::make_unique<Scripted<Rule>>(std::move(draws), ruleArgs...);
    const int* count = &scripted->draws;
    return {std::move(scripted), count};
}

ScriptedStrategy MakeScripted(int number, std::vector<double> draws) {
    switch (number) {
        case 1:
            return Make<Strategy1>(std::move(draws));
        case 2:
            return Make<Strategy2>(std::move(draws));
        case 3:
            return Make<Strategy3>(std::move(draws), BOARD_HEIGHT);
        case 4:
            return Make<Strategy4>(std::move(draws));
        case 5:
            return Make<Strategy5>(std::move(draws));
        case 6:
            return Make<Strategy6>(std::move(draws));
        default:
            return Make<Strategy7>(std::move(draws));
    }
}

// The fields the rules read; heights only matter to strategy 7.
SwapResult Result(int maxHeight, int combo1, int combo2 = 0, int remaining = 0,
                  std::vector<int> heights = {}) {
    SwapResult r;
    r.MaxHeight = maxHeight;
    r.ComboMultiplier1 = combo1;
    r.ComboMultiplier2 = combo2;
    r.RemainingTiles = remaining;
    r.Heights = std::move(heights);
    return r;
}

// One row of the table: picked is the index of the expected winner, and drawsUsed is the exact
// number of draws, so a rule that settles a tie without drawing fails even when it picks the right
// candidate.
struct PickCase {
    const char* name;
    int strategy;
    std::vector<SwapResult> candidates;
    std::vector<double> draws;
    size_t picked;
    int drawsUsed;
};

TEST(StrategyTest, FoldsTheRuleOverTheCandidates) {
    const double R1 = 0.9;  // a draw that keeps the current winner
    const double R2 = 0.1;  // a draw that takes the next candidate
    // Each row is a fold: the winner so far meets the next candidate. In the first row R2 passes
    // the win from 0 to 1 and R1 keeps it there against 2, so 1 wins after two draws. In strategy
    // 4 a first-phase count of exactly 2 is preferred to 1, while 3 against 1 is a tie. In the
    // first column case of strategy 7 the top row is 3, and two columns of height 3 lose to one,
    // although the loser has four merges and the winner none.
    const PickCase cases[] = {
        {"1: every comparison draws",
         1,
         {Result(0, 0), Result(0, 0), Result(0, 0)},
         {R2, R1},
         1,
         2},
        {"1: exactly one half takes the next", 1, {Result(0, 0), Result(0, 0)}, {0.5}, 1, 1},
        {"2: merging beats draws", 2, {Result(0, 0), Result(0, 0), Result(0, 1)}, {R1}, 2, 1},
        {"2: merging beats draws, other draw",
         2,
         {Result(0, 0), Result(0, 0), Result(0, 1)},
         {R2},
         2,
         1},
        {"2: the merging one is kept", 2, {Result(0, 2), Result(0, 0)}, {}, 0, 0},
        {"2: both merge: draw", 2, {Result(0, 1), Result(0, 3)}, {R2}, 1, 1},
        {"3: height 6 gives way to 5", 3, {Result(6, 3), Result(5, 0)}, {}, 1, 0},
        {"3: height 6 gives way to 5, other order", 3, {Result(5, 0), Result(6, 3)}, {}, 0, 0},
        {"3: height 7 is not set aside", 3, {Result(7, 1), Result(5, 0)}, {}, 0, 0},
        {"3: both at 6: strategy 2", 3, {Result(6, 0), Result(6, 1)}, {}, 1, 0},
        {"4: above 4 the lower wins first", 4, {Result(5, 2), Result(3, 0)}, {}, 1, 0},
        {"4: at most 4 goes to the combos", 4, {Result(3, 0), Result(4, 2)}, {}, 1, 0},
        {"4: equal heights above 4 go to the combos", 4, {Result(5, 1), Result(5, 2)}, {}, 1, 0},
        {"4: exactly two merges, first", 4, {Result(0, 2), Result(0, 2)}, {}, 0, 0},
        {"4: three against one is a draw", 4, {Result(0, 3), Result(0, 1)}, {R2}, 1, 1},
        {"4: both without merge: the second, no draw", 4, {Result(0, 0), Result(0, 0)}, {}, 1, 0},
        {"4: a merge beats none", 4, {Result(0, 3), Result(0, 0)}, {}, 0, 0},
        {"5: height first, then the draw",
         5,
         {Result(3, 0), Result(2, 1), Result(2, 1)},
         {R1},
         1,
         1},
        {"5: height first, then the draw, other draw",
         5,
         {Result(3, 0), Result(2, 1), Result(2, 1)},
         {R2},
         2,
         1},
        {"5: more merges at equal height", 5, {Result(2, 1), Result(2, 3)}, {}, 1, 0},
        {"6: fewer tiles before more merges",
         6,
         {Result(2, 4, 0, 20), Result(2, 1, 0, 18)},
         {},
         1,
         0},
        {"6: more merges at equal tiles", 6, {Result(2, 1, 0, 18), Result(2, 2, 0, 18)}, {}, 1, 0},
        {"6: all equal: draw", 6, {Result(2, 1, 0, 18), Result(2, 1, 0, 18)}, {R1}, 0, 1},
        {"7: lower height first", 7, {Result(4, 5, 5, 0, {5}), Result(3, 0, 0, 0, {4})}, {}, 1, 0},
        // H 3 is a row index; the columns counted are those whose height (a row count) is 3.
        {"7: fewer columns just below the top",
         7,
         {Result(3, 4, 0, 0, {4, 3, 3, 1}), Result(3, 0, 0, 0, {4, 4, 3, 1})},
         {},
         1,
         0},
        {"7: columns reaching the top row are not counted",
         7,
         {Result(3, 0, 0, 0, {4, 4, 4, 2}), Result(3, 4, 0, 0, {4, 3, 2, 2})},
         {},
         0,
         0},
        {"7: then merges of both phases",
         7,
         {Result(3, 2, 0, 0, {4, 3}), Result(3, 1, 2, 0, {4, 3})},
         {},
         1,
         0},
        {"7: all equal: draw",
         7,
         {Result(3, 2, 1, 0, {4, 3}), Result(3, 1, 2, 0, {4, 3})},
         {R2},
         1,
         1},
        {"one candidate needs no draw", 1, {Result(0, 0)}, {}, 0, 0},
    };
    for (const PickCase& c : cases) {
        // A new strategy for each case, so that the script and the counter start from the
        // beginning.
        ScriptedStrategy s = MakeScripted(c.strategy, c.draws);
        const SwapResult& picked = s.strategy->Pick(c.candidates);
        // Pick returns a reference to an element of the list it was given, not a copy, so the
        // distance from the first element is the picked index. Returning a copy would break this
        // and the address comparisons further down.
        EXPECT_EQ(static_cast<size_t>(&picked - c.candidates.data()), c.picked) << c.name;
        EXPECT_EQ(*s.draws, c.drawsUsed) << c.name;
    }
}

// Its top row is the board's: on five rows row 4 is set aside, and row 6 is above the board.
TEST(StrategyTest, StrategyThreeSetsAsideTheTopRowOfItsBoard) {
    const std::vector<SwapResult> atTop = {Result(4, 3), Result(3, 0)};
    EXPECT_EQ(&Make<Strategy3>({}, 5).strategy->Pick(atTop), &atTop[1]);
    EXPECT_EQ(&Make<Strategy3>({}, 7).strategy->Pick(atTop), &atTop[0]);
    const std::vector<SwapResult> aboveTop = {Result(6, 3), Result(5, 0)};
    EXPECT_EQ(&Make<Strategy3>({}, 5).strategy->Pick(aboveTop), &aboveTop[0]);
}

TEST(StrategyTest, TiesAreDrawnAgainAtEveryLaterCandidate) {
    // Four equal candidates: the winner is the last one whose draw took it, and no draw is
    // skipped however the earlier ones went.
    const std::vector<SwapResult> candidates(4, Result(1, 1));
    // 0.2 takes candidate 1, then 0.7 and 0.6 keep it against 2 and 3.
    ScriptedStrategy s = MakeScripted(1, {0.2, 0.7, 0.6});
    EXPECT_EQ(&s.strategy->Pick(candidates), &candidates[1]);
    EXPECT_EQ(*s.draws, 3);
}

TEST(StrategyTest, NewStrategiesRepeatTheSameDraws) {
    std::vector<SwapResult> candidates;
    for (int i = 0; i < 40; ++i) {
        candidates.push_back(Result(i % 3, i % 2));
    }
    for (int number = 1; number <= 7; ++number) {
        std::unique_ptr<Strategy> first = Strategy::Create(number, BOARD_HEIGHT);
        std::unique_ptr<Strategy> second = Strategy::Create(number, BOARD_HEIGHT);
        std::vector<const SwapResult*> firstPicks;
        std::vector<const SwapResult*> secondPicks;
        for (int turn = 0; turn < 20; ++turn) {
            firstPicks.push_back(&first->Pick(candidates));
        }
        for (int turn = 0; turn < 20; ++turn) {
            secondPicks.push_back(&second->Pick(candidates));
        }
        EXPECT_EQ(firstPicks, secondPicks) << "strategy " << number;
    }

    // The draws are real: over many turns a tie among equal candidates does not always end alike.
    std::unique_ptr<Strategy> random = Strategy::Create(1, BOARD_HEIGHT);
    const std::vector<SwapResult> equal(5, Result(0, 0));
    std::vector<bool> seen(equal.size());
    for (int turn = 0; turn < 200; ++turn) {
        seen[&random->Pick(equal) - equal.data()] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 5);
}

TEST(StrategyTest, CreateKnowsStrategiesOneToSeven) {
    EXPECT_NE(dynamic_cast<Strategy1*>(Strategy::Create(1, BOARD_HEIGHT).get()), nullptr);
    EXPECT_NE(dynamic_cast<Strategy4*>(Strategy::Create(4, BOARD_HEIGHT).get()), nullptr);
    EXPECT_NE(dynamic_cast<Strategy7*>(Strategy::Create(7, BOARD_HEIGHT).get()), nullptr);
    for (int number : {0, 8, -1}) {
        try {
            Strategy::Create(number, BOARD_HEIGHT);
            ADD_FAILURE() << "strategy " << number << " was created";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unknown strategy");
        }
    }
}

TEST(StrategyTest, PickingFromNoCandidateFails) {
    std::unique_ptr<Strategy> strategy = Strategy::Create(2, BOARD_HEIGHT);
    EXPECT_THROW(strategy->Pick(std::vector<SwapResult>{}), std::invalid_argument);
}

}  // namespace
}  // namespace kolbrisk::solver
