// The rating prompt across runs and days: from the fifth start, once per run, never after "yes"
// or "no", and after "ask again" only once more than 3 whole days have passed.
#include "shell/AskForRateManager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// 2024-01-01 00:00:00 UTC.
const Clock::time_point NEW_YEAR = Clock::time_point(1'704'067'200s);

class AskForRateManagerTest : public ::testing::Test {
protected:
    // One start of the app at `now`: the run counted, a fresh manager on the stored answers.
    AskForRateManager& Start(Clock::time_point at) {
        now = at;
        prefs = std::make_unique<engine::Prefs>(storage);  // as the next run loads them
        prefsManager = std::make_unique<PrefsManager>(*prefs);
        prefsManager->IncreaseTimesRun();
        manager = std::make_unique<AskForRateManager>(*prefsManager, [this] { return now; });
        return *manager;
    }

    // Starts the app until its fifth run, all at `at`.
    AskForRateManager& StartFiveTimes(Clock::time_point at) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(Start(at).CanAskForRate()) << "start " << i + 1;
        }
        return Start(at);
    }

    test::TempFolder folder;
    engine::Storage storage{folder.Path()};
    Clock::time_point now;
    std::unique_ptr<engine::Prefs> prefs;
    std::unique_ptr<PrefsManager> prefsManager;
    std::unique_ptr<AskForRateManager> manager;
};

TEST_F(AskForRateManagerTest, NeverAnsweredMayBeAskedFromTheFifthStartOnceARun) {
    AskForRateManager& fifth = StartFiveTimes(NEW_YEAR);
    EXPECT_EQ(fifth.GetDaysSinceAskedTime(), AskForRateManager::NEVER_ASKED_DAYS);
    EXPECT_TRUE(fifth.CanAskForRate());
    fifth.DontAskAgainInThisSession();
    EXPECT_FALSE(fifth.CanAskForRate());
    EXPECT_TRUE(Start(NEW_YEAR).CanAskForRate());  // the next run decides afresh
}

TEST_F(AskForRateManagerTest, AskAgainWaitsMoreThanThreeWholeDays) {
    StartFiveTimes(NEW_YEAR).AskedForRate(true);
    EXPECT_FALSE(manager->CanAskForRate());  // not again in this run
    struct Case {
        Clock::duration later;
        bool canAsk;
    };
    for (const Case c : {Case{24h, false}, Case{72h, false}, Case{95h + 59min, false},
                         Case{96h, true}, Case{24h * 30, true}}) {
        AskForRateManager& run = Start(NEW_YEAR + c.later);
        EXPECT_EQ(run.CanAskForRate(), c.canAsk)
            << std::chrono::duration_cast<std::chrono::hours>(c.later).count() << " h later";
    }
}

TEST_F(AskForRateManagerTest, AnswerWithoutAskAgainIsFinal) {
    StartFiveTimes(NEW_YEAR).AskedForRate(false);
    EXPECT_FALSE(Start(NEW_YEAR + 24h * 400).CanAskForRate());
}

TEST_F(AskForRateManagerTest, AnswerTimeIsStoredAsAUtcTickValue) {
    StartFiveTimes(NEW_YEAR + 90min).AskedForRate(true);
    // 638396640000000000 ticks at 2024-01-01, 90 minutes more, and bit 62 for UTC.
    EXPECT_EQ(engine::Prefs(storage).GetString("rate_asked_time"), "5250082712427387904");
    EXPECT_EQ(engine::Prefs(storage).GetInt("rate_ask_again", 7), 1);
    EXPECT_EQ(AskForRateManager::ParseDateValue("5250082712427387904"), NEW_YEAR + 90min);
}

TEST_F(AskForRateManagerTest, StoredTimeThatIsNotANumberCountsAsNeverAnswered) {
    for (const char* stored : {"", "soon", "12x", "-"}) {
        Start(NEW_YEAR);
        prefsManager->SetRateAskedTime(stored);
        EXPECT_EQ(manager->GetDaysSinceAskedTime(), AskForRateManager::NEVER_ASKED_DAYS)
            << '"' << stored << '"';
    }
}

}  // namespace
}  // namespace kolbrisk::shell
