// The prompt that asks the player to rate the game in the store: rate now, later, or never.
#pragma once

#include <string>

#include "shell/BaseDialog.h"

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::shell {

class AskForRateManager;

class AskForRateDialog : public BaseDialog {
public:
    std::string storePageUrl;  // the game's page in the store (scene value)

    void Awake() override;
    void OnYesClick();
    void OnAskAgainClick();
    void OnNoClick();
    // Back is "not now", never "no": the prompt may come again another day.
    void OnBack() override;

private:
    void Answered(bool askAgain, const char* answer);

    AskForRateManager* _askForRateManager = nullptr;
    stats::StatsSender* _statsSender = nullptr;
};

}  // namespace kolbrisk::shell
