#include "shell/DailyEntry.h"

#include "engine/Text.h"
#include "protocol/NumberFormat.h"

namespace kolbrisk::shell {

std::string DailyEntry::Caption(DailyGame::State state, bool played, int lastScore,
                                int bestScore) {
    switch (state) {
        case DailyGame::State::Fetching:
            return "Asking for today's game";
        case DailyGame::State::NeedsConnection:
            return "The daily game needs a connection";
        case DailyGame::State::Ready:
            break;
    }
    if (!played) {
        return "Today's game: not played yet";
    }
    return "Today " + protocol::NumberFormat::formatNumber(lastScore) + " \u00b7 best " +
           protocol::NumberFormat::formatNumber(bestScore);
}

void DailyEntry::Start() {
    if (DailyGame* daily = DailyGame::Find()) {
        daily->Refresh();
    }
}

void DailyEntry::Update() {
    const DailyGame* daily = DailyGame::Find();
    // Without the service the entry reads as needing a connection.
    const std::tuple<int, bool, int, int> now =
        daily ? std::make_tuple(static_cast<int>(daily->GetState()), daily->Played(),
                                daily->LastScore(), daily->BestScore())
              : std::make_tuple(static_cast<int>(DailyGame::State::NeedsConnection), false, 0, 0);
    // While the caption is missing, `_shown` is not updated, so the current values are still
    // written once it is there.
    if (now == _shown || !caption) {
        return;
    }
    _shown = now;
    caption->text = Caption(static_cast<DailyGame::State>(std::get<0>(now)), std::get<1>(now),
                            std::get<2>(now), std::get<3>(now));
}

}  // namespace kolbrisk::shell
