#include "BudgetAttacks.h"

#include <cstdio>
#include <thread>

#include "RawHttp.h"

namespace kolbrisk::attack {

using namespace std::chrono_literals;

namespace {

// Under the front's 20 requests a second per address, so that only the budget refuses.
constexpr auto PACE = 60ms;

void Games(const AttackContext& context, AttackOutcome& outcome) {
    const std::string source = "127.0.5.1";
    int64_t stored = 0, refused = 0;
    const std::string* first = nullptr;
    for (const std::string& game : context.freshGames) {
        const HttpAnswer answer =
            Exchange(source, context.port, Request("PUT", "/addscore/2/1", game), 5s);
        ++outcome.requests;
        if (answer.status == 200) {
            ++stored;
            first = first ? first : &game;
        } else if (answer.status == 429 && answer.body.find("today") != std::string::npos) {
            ++refused;
        } else {
            ++outcome.wrongAnswers;
        }
        std::this_thread::sleep_for(PACE);
    }
    outcome.allowedScoreRows = std::min(stored, context.gamesPerDay);
    if (stored != std::min<int64_t>(context.gamesPerDay, static_cast<int64_t>(context.freshGames.size()))) {
        std::fprintf(stderr, "kolbrisk-attack: %lld of %zu fresh games stored; the budget is %lld\n",
                     static_cast<long long>(stored), context.freshGames.size(),
                     static_cast<long long>(context.gamesPerDay));
        outcome.wrongAnswers += std::max<int64_t>(1, stored - context.gamesPerDay);
    }
    // A stored game sent again is answered as before, budget spent or not.
    if (refused > 0 && first) {
        const HttpAnswer again =
            Exchange(source, context.port, Request("PUT", "/addscore/2/1", *first), 5s);
        ++outcome.requests;
        outcome.wrongAnswers += again.status == 200 ? 0 : 1;
    }
}

void Statistics(const AttackContext& context, AttackOutcome& outcome) {
    const std::string source = "127.0.5.2";
    const HttpAnswer init = Exchange(source, context.port, Request("GET", "/init"), 5s);
    ++outcome.requests;
    if (init.status != 200 || init.body.size() < 6) {
        ++outcome.wrongAnswers;
        return;
    }
    const std::string query = "/event?sk=" + init.body.substr(0, 6) + "&n=budget&p=" +
                              std::string(1900, 'q');
    const int64_t bytes = static_cast<int64_t>(query.size()) - 7;  // less "/event?"
    int64_t stored = 0;
    // Enough to pass the budget twice over, and a bound should it never refuse.
    const int64_t tries = 2 * context.statisticsBytesPerDay / bytes + 4;
    for (int64_t i = 0; i < tries; ++i) {
        const HttpAnswer answer = Exchange(source, context.port, Request("GET", query), 5s);
        ++outcome.requests;
        if (answer.status == 200) {
            ++stored;
        } else if (answer.status == 429 && answer.body.find("today") != std::string::npos) {
            break;
        } else {
            ++outcome.wrongAnswers;
        }
        std::this_thread::sleep_for(PACE);
    }
    const int64_t allowed = context.statisticsBytesPerDay / bytes;
    outcome.allowedStatisticsRows = std::min(stored, allowed);
    if (stored != allowed) {
        std::fprintf(stderr, "kolbrisk-attack: %lld statistics events stored; the budget takes %lld\n",
                     static_cast<long long>(stored), static_cast<long long>(allowed));
        outcome.wrongAnswers += std::max<int64_t>(1, stored - allowed);
    }
}

}  // namespace

AttackOutcome PastTheDailyBudget(const AttackContext& context) {
    AttackOutcome outcome;
    if (context.gamesPerDay <= 0 || context.statisticsBytesPerDay <= 0 ||
        context.freshGames.size() <= static_cast<size_t>(context.gamesPerDay)) {
        std::fprintf(stderr, "kolbrisk-attack: no budget given, or too few fresh games to pass it\n");
        ++outcome.wrongAnswers;
        return outcome;
    }
    Games(context, outcome);
    Statistics(context, outcome);
    return outcome;
}

}  // namespace kolbrisk::attack
