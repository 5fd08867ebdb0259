// The statistics service's answers: the "init" answer is split into the session key and the
// day stamp, which is then kept in the preferences; every other answer is compared with "ok".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "stats/StatsData.h"
#include "stats/StatsSender.h"

using kolbrisk::stats::StatsSender;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<StatsSender::InitAnswer> init = StatsSender::ParseInitAnswer(text);
    if (!init) {
        return 0;
    }
    if (init->key + init->todayDate != text) {
        std::abort();  // the split lost or invented bytes
    }
    // A folder that cannot exist: the counters live in memory and every save fails quietly.
    static kolbrisk::engine::Storage storage("/dev/null/kolbrisk-fuzz");
    kolbrisk::engine::Prefs prefs(storage);
    kolbrisk::stats::StatsData stats(prefs);
    stats.Init(init->todayDate);
    stats.UpdateSessions(init->todayDate);
    if (stats.CurrentDay() != init->todayDate || stats.SessionNumberToday() != 1) {
        std::abort();
    }
    return 0;
}
