// Which tile of a merging group survives: crossing first, then preference, then column top, then
// the row pattern table with its computed fallback.
#include "core/RaisedTileDesignator.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolbrisk::rules {
namespace {

using Cells = std::vector<core::Cell>;

std::vector<core::Cell> Row(int y, int fromX, int toX) {
    std::vector<core::Cell> cells;
    for (int x = fromX; x <= toX; ++x) {
        cells.push_back({x, y});
    }
    return cells;
}

struct DesignateCase {
    const char* name;
    std::vector<core::Cell> group;
    std::vector<core::Cell> preferred;
    std::vector<core::Cell> dropped;
    core::Cell expected;
};

TEST(RaisedTileDesignatorTest, ChoosesTheSurvivingCell) {
    const DesignateCase cases[] = {
        {"row of three, nothing fallen: middle", Row(0, 0, 2), {}, {}, {1, 0}},
        {"row of four, nothing fallen: leftmost", Row(0, 0, 3), {}, {}, {0, 0}},
        {"row of five, nothing fallen: leftmost", Row(2, 1, 5), {}, {}, {1, 2}},
        {"right end fell, not in table: last fallen", Row(0, 1, 4), {}, {{4, 0}}, {4, 0}},
        {"#+#+# from the table: middle", Row(0, 0, 4), {}, {{1, 0}, {3, 0}}, {2, 0}},
        {"+#+#+ from the table: middle", Row(0, 0, 4), {}, {{0, 0}, {2, 0}, {4, 0}}, {2, 0}},
        {"#+## from the table", Row(3, 2, 5), {}, {{3, 3}}, {3, 3}},
        {"computed tie keeps the first fallen", Row(0, 0, 6), {}, {{1, 0}, {5, 0}}, {1, 0}},
        {"computed mean right of centre takes the last fallen",
         Row(0, 0, 6),
         {},
         {{0, 0}, {5, 0}, {6, 0}},
         {6, 0}},
        {"row given out of column order is sorted", {{2, 0}, {0, 0}, {1, 0}}, {}, {{2, 0}}, {2, 0}},
        {"column: topmost whatever fell", {{1, 2}, {1, 3}, {1, 4}}, {}, {{1, 2}}, {1, 4}},
        {"T: crossing beats a preferred cell",
         {{2, 0}, {1, 0}, {3, 0}, {2, 1}, {2, 2}},
         {{3, 0}},
         {},
         {2, 0}},
        {"L: the corner", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, {}, {{2, 0}}, {0, 0}},
        {"preferred right end beats the table", Row(0, 0, 2), {{2, 0}}, {{0, 0}}, {2, 0}},
        {"preferred cells outside the group are skipped",
         Row(0, 0, 2),
         {{5, 5}, {0, 0}},
         {},
         {0, 0}},
        {"no preferred cell in the group: line rules", Row(0, 0, 2), {{5, 5}}, {}, {1, 0}},
        {"preference beats a column top", {{4, 1}, {4, 2}, {4, 3}}, {{4, 1}}, {}, {4, 1}},
    };
    for (const DesignateCase& c : cases) {
        core::RaisedTileDesignator designator;
        core::Cell got = designator.Designate(c.group, c.preferred, c.dropped);
        EXPECT_EQ(got, c.expected) << c.name << ": got (" << got.x << ", " << got.y << ")";
    }
}

TEST(RaisedTileDesignatorTest, GroupInTwoRowsWithoutCrossingFails) {
    core::RaisedTileDesignator designator;
    const std::vector<core::Cell> group = {{0, 0}, {1, 1}, {2, 0}};
    try {
        designator.Designate(group, {}, {});
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Not horizontal line");
    }
    EXPECT_THROW(designator.Designate({}, {}, {}), std::logic_error);
}

// The computed rule written out independently, to cross-check every entry of the fixed table.
int ComputedRule(const std::string& line) {
    std::vector<int> fallen;
    for (int i = 0; i < static_cast<int>(line.size()); ++i) {
        if (line[i] == '+') {
            fallen.push_back(i);
        }
    }
    // With nothing fallen the leftmost cell is kept. Returning here also keeps the mean below from
    // dividing by zero.
    if (fallen.empty()) {
        return 0;
    }
    double mean = 0;
    for (int i : fallen) {
        mean += i;
    }
    mean /= static_cast<double>(fallen.size());
    // A tie goes to the first fallen cell. For "#+#+#" the mean of 1 and 3 is 2, equal to the
    // centre, so the rule gives 1 where the table has 2.
    return mean <= (static_cast<double>(line.size()) - 1) * 0.5 ? fallen.front() : fallen.back();
}

TEST(RaisedTileDesignatorTest, TableHoldsFiftyEightPatternsAndDiffersFromTheRuleInTen) {
    core::RaisedTileDesignator designator;
    const core::RaisedTileDesignator::HLinePositions& table = designator.GetHLinePositions();
    EXPECT_EQ(table.size(), 58u);
    std::set<std::string> differing;
    for (const auto& [pattern, index] : table) {
        ASSERT_GE(index, 0) << pattern;
        ASSERT_LT(index, static_cast<int>(pattern.size())) << pattern;
        if (index != ComputedRule(pattern)) {
            differing.insert(pattern);
        }
    }
    EXPECT_EQ(differing, (std::set<std::string>{"###", "+#+", "+++", "+##+", "++++", "+#+#+",
                                                "#+#+#", "#+++#", "++#++", "#++++#"}));
}

TEST(RaisedTileDesignatorTest, NewPatternsAreComputedOnceAndKept) {
    core::RaisedTileDesignator designator;
    EXPECT_EQ(designator.Designate(Row(0, 0, 3), {}, Cells{{3, 0}}), (core::Cell{3, 0}));  // "###+"
    EXPECT_EQ(designator.GetHLinePositions().size(), 59u);
    EXPECT_EQ(designator.GetHLinePositions().at("###+"), 3);
    EXPECT_EQ(designator.Designate(Row(1, 2, 5), {}, Cells{{5, 1}}), (core::Cell{5, 1}));
    designator.Designate(Row(0, 0, 2), {}, {});  // "###" is in the table
    EXPECT_EQ(designator.GetHLinePositions().size(), 59u);
}

TEST(RaisedTileDesignatorTest, CountsOnlyWhileCountingIsOn) {
    core::RaisedTileDesignator designator;
    designator.Designate(Row(0, 0, 2), {}, {});
    EXPECT_EQ(designator.totalCount, 0);
    EXPECT_TRUE(designator.hLineStats.empty());

    designator.countStats = true;
    designator.Designate(Row(0, 0, 2), {}, {});
    designator.Designate(Row(4, 3, 5), {}, {});
    designator.Designate(Row(0, 0, 2), {}, Cells{{0, 0}});
    designator.Designate(Cells{{1, 2}, {1, 3}, {1, 4}}, {}, {});  // column: total only
    designator.Designate(Row(0, 0, 2), Cells{{1, 0}}, {});        // preferred: total only
    EXPECT_EQ(designator.totalCount, 5);
    EXPECT_EQ(designator.hLineStats,
              (std::map<std::string, int, std::less<>>{{"###", 2}, {"+##", 1}}));

    designator.countStats = false;
    designator.Designate(Row(0, 0, 2), {}, {});
    EXPECT_EQ(designator.totalCount, 5);
    EXPECT_EQ(designator.hLineStats.at("###"), 2);
}

// The games' shared table is built apart from any designator's (in bits, not patterns); every
// pattern a row can make must still get the designator's choice, table entries and rule alike.
TEST(RaisedTileDesignatorTest, SharedIndexAgreesWithTheDesignatorOnEveryRowPattern) {
    core::RaisedTileDesignator designator;
    for (int length = 1; length <= 14; ++length) {
        for (uint64_t fallen = 0; fallen < (uint64_t{1} << length); ++fallen) {
            ASSERT_EQ(core::RaisedTileDesignator::HLineIndex(length, fallen),
                      designator.GetHLineIndex(length, fallen))
                << "length " << length << ", fallen bits " << fallen;
        }
    }
}

}  // namespace
}  // namespace kolbrisk::rules
