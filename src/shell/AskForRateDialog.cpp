#include "shell/AskForRateDialog.h"

#include "engine/Platform.h"
#include "engine/World.h"
#include "shell/AskForRateManager.h"
#include "shell/GameEngine.h"
#include "shell/UsageEvents.h"

namespace kolbrisk::shell {

void AskForRateDialog::Awake() {
    BaseDialog::Awake();
    _askForRateManager = _gameEngine->askForRateManager.get();
}

void AskForRateDialog::OnYesClick() {
    world().platform().OpenUrl(storePageUrl);
    Answered(false, "yes");
}

void AskForRateDialog::OnAskAgainClick() {
    Answered(true, "again");
}

void AskForRateDialog::OnNoClick() {
    Answered(false, "no");
}

void AskForRateDialog::Answered(bool askAgain, const char* answer) {
    _askForRateManager->AskedForRate(askAgain);
    SendUsageEvent("rate_ask", {{"answer", answer}});
    Close();
}

}  // namespace kolbrisk::shell
