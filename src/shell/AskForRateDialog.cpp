/*
 * Routes every answer, the back key included, through Answered, which passes it to the
 * AskForRateManager, reports it and closes. "Yes" and "no" both rule out another prompt; only
 * "again" leaves one possible.
 */
#include "shell/AskForRateDialog.h"

#include "engine/Platform.h"
#include "engine/World.h"
#include "shell/AskForRateManager.h"
#include "shell/GameEngine.h"
#include "stats/StatsSender.h"

namespace kolbrisk::shell {

void AskForRateDialog::Awake() {
    BaseDialog::Awake();
    // `_gameEngine` is set by the base Awake, so that call comes first.
    _askForRateManager = _gameEngine->askForRateManager.get();
    _statsSender = &stats::StatsSender::Get();
}

void AskForRateDialog::OnYesClick() {
    world().platform().OpenUrl(storePageUrl);
    Answered(false, "yes");
}

void AskForRateDialog::OnAskAgainClick() {
    Answered(true, "again");
}

void AskForRateDialog::OnBack() { OnAskAgainClick(); }

void AskForRateDialog::OnNoClick() {
    Answered(false, "no");
}

void AskForRateDialog::Answered(bool askAgain, const char* answer) {
    _askForRateManager->AskedForRate(askAgain);
    _statsSender->Event("rate_ask", {{"answer", answer}});
    Close();
}

}  // namespace kolbrisk::shell
