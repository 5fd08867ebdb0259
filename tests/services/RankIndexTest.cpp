// The rank index against the plain count it replaces: for random rows over six weeks, fed in
// batches out of time order, every period (aligned to a bucket or not, empty or not) gives
// exactly the counts a scan of the rows gives; and catching up reads each stored row once.
#include "services/ranks/RankIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "services/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

const std::vector<int32_t> BOUNDS = {0, 100, 500, 2000};

PeriodSummary Scan(const std::vector<RankRow>& rows, int64_t since, int64_t until, int32_t score) {
    PeriodSummary s;
    s.ranges.assign(BOUNDS.size(), 0);
    std::map<int32_t, int64_t> numbers;
    for (const RankRow& r : rows) {
        if (r.createdAt < since || r.createdAt > until) {
            continue;
        }
        ++s.counts.total;
        s.counts.below += r.score < score;
        s.counts.above += r.score > score;
        for (size_t i = BOUNDS.size(); i-- > 0;) {
            if (r.score >= BOUNDS[i]) {
                ++s.ranges[i];
                break;
            }
        }
        ++numbers[r.maxNumber];
    }
    s.numbers.assign(numbers.begin(), numbers.end());
    return s;
}

void ExpectSame(const PeriodSummary& want, const PeriodSummary& got) {
    EXPECT_EQ(got.counts.total, want.counts.total);
    EXPECT_EQ(got.counts.below, want.counts.below);
    EXPECT_EQ(got.counts.above, want.counts.above);
    EXPECT_EQ(got.ranges, want.ranges);
    EXPECT_EQ(got.numbers, want.numbers);
}

// Run once with every minute kept row by row and once with every minute of more than three
// rows kept by the second.
class RankIndexTest : public testing::TestWithParam<size_t> {};

TEST_P(RankIndexTest, EveryPeriodCountsExactlyWhatAScanOfTheRowsCounts) {
    constexpr int64_t DAY = 86400;
    const int64_t start = 1'800'000'000;  // not on a day's boundary
    std::mt19937 random(7);
    std::vector<std::pair<int64_t, int64_t>> periods;
    for (const int64_t days : {1, 7, 28}) {
        periods.emplace_back(start - days * DAY, start);
    }
    const int64_t midnight = start - start % DAY;
    periods.emplace_back(midnight - 3 * DAY, midnight - 1);        // whole days
    periods.emplace_back(midnight - 3600, midnight + 59);          // an hour and a minute
    periods.emplace_back(midnight - DAY, midnight - 2);            // a second short of a day
    periods.emplace_back(midnight - 3600, midnight - 2);           // ... of an hour
    periods.emplace_back(midnight - 30 * DAY - 17, midnight - 30 * DAY + 5);  // seconds only
    periods.emplace_back(start + 10, start + DAY);                 // nothing in it
    periods.emplace_back(start, start - 1);                        // empty span
    for (int i = 0; i < 30; ++i) {
        const int64_t until = start - static_cast<int64_t>(random() % (40 * DAY));
        periods.emplace_back(until - static_cast<int64_t>(random() % (10 * DAY)), until);
    }
    // Both ends inside the busy minutes just before `start`, and each period ending there.
    for (int i = 0; i < 12; ++i) {
        const int64_t until = start - static_cast<int64_t>(random() % 180);
        periods.emplace_back(until - static_cast<int64_t>(random() % 150), until);
        for (const int64_t days : {1, 7}) {
            periods.emplace_back(until - days * DAY, until);
        }
    }
    std::vector<RankRow> rows;
    // A short unsorted tail, so that buckets are counted both ways: merged and still filling.
    RankIndex index(BOUNDS, 8, GetParam());
    int64_t id = 0;
    for (int batch = 0; batch < 40; ++batch) {
        std::vector<RankRow> added;
        const int size = batch % 7 == 0 ? 2000 : 1 + static_cast<int>(random() % 50);
        for (int i = 0; i < 40; ++i) {
            // The busy minutes: many rows a second, tied scores included.
            added.push_back({++id, start - static_cast<int64_t>(random() % 180),
                             static_cast<int32_t>(random() % 600), 3 + static_cast<int32_t>(random() % 4)});
        }
        for (int i = 0; i < size; ++i) {
            // Mostly recent, some far back; scores with many ties and some below the first bound.
            const int64_t age = random() % 4 == 0 ? static_cast<int64_t>(random() % (42 * DAY))
                                                  : static_cast<int64_t>(random() % (2 * DAY));
            const int32_t score = static_cast<int32_t>(random() % 3000) - 50;
            added.push_back({++id, start - age, score, 3 + static_cast<int32_t>(random() % 9)});
        }
        // A row just outside and just inside each end of some period, in every batch.
        const auto& [since, until] = periods[static_cast<size_t>(batch) % periods.size()];
        for (const int64_t at : {since - 1, since, until, until + 1}) {
            added.push_back({++id, at, static_cast<int32_t>(random() % 3000), 5});
        }
        index.Add(added);
        rows.insert(rows.end(), added.begin(), added.end());
    }
    index.Add(std::vector<RankRow>{rows.front()});  // already held: not counted twice
    ASSERT_EQ(index.Size(), static_cast<int64_t>(rows.size()));

    for (const auto& [since, until] : periods) {
        for (const int32_t score : {-50, 0, 499, 500, 1234, 5000, rows[7].score}) {
            SCOPED_TRACE(testing::Message() << since << ".." << until << " score " << score);
            ExpectSame(Scan(rows, since, until, score), index.Summarize(since, until, score));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Minutes, RankIndexTest, testing::Values(SIZE_MAX, 3),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(info.param == 3 ? "BySecond" : "RowByRow");
                         });

TEST(RankIndexFeedTest, CatchingUpReadsEachStoredRowOnceAcrossBatches) {
    test::TempFolder folder;
    std::string error;
    auto store = SqliteStore::Open(folder.Path() / "s.sqlite", error);
    ASSERT_TRUE(store) << error;
    RankIndex index(BOUNDS);
    const auto add = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            StoredScore s;
            s.shareId = std::to_string(i) + "s";
            s.digest = std::vector<uint8_t>(32, static_cast<uint8_t>(i));
            s.digest[1] = static_cast<uint8_t>(i >> 8);
            s.createdAt = 1000 + i;
            s.score = i;
            s.body = {0};
            ASSERT_TRUE(store->AddScore(s));
        }
    };
    add(0, 300);
    ASSERT_TRUE(index.CatchUp(*store));
    ASSERT_TRUE(index.CatchUp(*store));
    EXPECT_EQ(index.Size(), 300);
    add(300, 5);
    ASSERT_TRUE(index.CatchUp(*store));
    const PeriodSummary all = index.Summarize(0, 10000, 302);
    EXPECT_EQ(all.counts.total, 305);
    EXPECT_EQ(all.counts.below, 302);
    EXPECT_EQ(all.counts.above, 2);
}

}  // namespace
}  // namespace kolbrisk::services
