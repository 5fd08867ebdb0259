#include "shell/DailyEntry.h"

#include <utility>

#include "engine/Text.h"
#include "protocol/NumberFormat.h"

namespace kolbrisk::shell {

std::string DailyEntry::Caption(const Day& day) {
    switch (day.state) {
        case DailyGame::State::Fetching:
            return "Asking for today's game";
        case DailyGame::State::NeedsConnection:
            return "The daily game needs a connection";
        case DailyGame::State::Ready:
            break;
    }
    if (!day.played) {
        return day.inProgress ? "Today's game in progress: " +
                                    protocol::NumberFormat::formatNumber(*day.inProgress)
                              : "Today's game: not played yet";
    }
    std::string text = "Today " + protocol::NumberFormat::formatNumber(day.result);
    if (!day.place.empty()) {
        text += " \u00b7 " + day.place;
    }
    // Practice that beat the result shows beside it; the result itself stays.
    if (day.best > day.result) {
        text += " \u00b7 best " + protocol::NumberFormat::formatNumber(day.best);
    }
    return text;
}

void DailyEntry::Start() {
    if (DailyGame* daily = DailyGame::Find()) {
        daily->Refresh();
    }
}

void DailyEntry::Update() {
    Day now;
    if (const DailyGame* daily = DailyGame::Find()) {
        now.state = daily->GetState();
        now.played = daily->Played();
        now.result = daily->ResultScore();
        now.place = daily->ResultPlace();
        now.best = daily->BestScore();
        if (now.state == DailyGame::State::Ready && savedScore) {
            const std::pair<int32_t, bool> key{daily->Seed(), daily->Played()};
            if (_readFor != key) {
                _readFor = key;
                _saved = savedScore(daily->Seed());
            }
            now.inProgress = _saved;
        }
    }
    if (now == _shown || !caption) {
        return;
    }
    caption->text = Caption(now);
    _shown = std::move(now);
}

}  // namespace kolbrisk::shell
