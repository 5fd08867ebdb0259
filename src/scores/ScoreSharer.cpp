// The share flow: the cached link or one request for it, the dialogs around the request, and
// the hand-over to the share facility.
#include "scores/ScoreSharer.h"

#include <stdexcept>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "engine/World.h"
#include "protocol/NumberFormat.h"
#include "scores/ShareDialog.h"
#include "scores/ShareErrorDialog.h"
#include "scores/ShareScoreClient.h"

namespace kolbrisk::scores {

using protocol::NumberFormat;

// Throws when a scene link is missing, before any event or request goes out. The routine's handle
// in `_sharing` is what turns a second call away until the whole flow, dialogs included, has
// ended.
void ScoreSharer::Share(const std::string& shareId, int score, float higherThanPercent24H) {
    if (!client || !dialog || !errorDialog) {
        throw std::logic_error("Score sharer needs its client and dialogs");
    }
    if (_sharing.IsRunning()) {
        return;
    }
    Send("share_start");
    _sharing = StartRoutine(ShareRoutine(shareId, score, higherThanPercent24H));
}

std::string ScoreSharer::ShareText(int score, float higherThanPercent24H, const std::string& link) {
    return "Just scored " + NumberFormat::formatNumber(score) +
           " in Kolbrisk. That's higher than " +
           NumberFormat::formatPercent(higherThanPercent24H, true) +
           " % scores in last 24 hours. Check it out! " + link;
}

engine::Routine ScoreSharer::ShareRoutine(std::string shareId, int score,
                                          float higherThanPercent24H) {
    // GetShareUrl reports failure only by leaving `_shareUrl` empty; it has already shown the
    // error dialog by then, so there is nothing more to say here.
    co_await GetShareUrl(shareId);
    if (_shareUrl.empty()) {
        co_return;
    }
    // The facility may answer after this scene has gone; the event is then not sent.
    const engine::Ref<ScoreSharer> self(this);
    world().platform().Share(SUBJECT, ShareText(score, higherThanPercent24H, _shareUrl),
                             [self](bool shared) {
                                 if (shared && self) {
                                     self->Send("share");
                                 }
                             });
}

engine::Routine ScoreSharer::GetShareUrl(std::string shareId) {
    // Both tests are needed: a failed request leaves its id in `_lastShareId` with an empty link,
    // so sharing the same score again asks once more instead of reusing nothing.
    if (shareId == _lastShareId && !_shareUrl.empty()) {
        co_return;
    }
    // Emptied before the request, so that a failure cannot leave an earlier game's link to be
    // shared with this score.
    _shareUrl.clear();
    _lastShareId = shareId;
    dialog->Show();
    co_await client->Share(shareId);
    const bool failed = client->error;
    if (failed) {
        Send("share_error");
        errorDialog->Show();
    }
    dialog->Close();
    if (failed) {
        co_return;
    }
    // Closing is awaited, not assumed: the link is stored, and the share facility opened, only
    // once the waiting dialog is no longer visible.
    const ShareDialog* waiting = dialog;
    engine::WaitWhile closing{[waiting] { return waiting->visible; }};
    co_await closing;
    _shareUrl = client->shareUrl;
}

void ScoreSharer::Send(const std::string& name) const {
    // The sink is optional; without one, events are dropped and sharing works the same.
    if (sendEvent) {
        sendEvent(name, {});
    }
}

}  // namespace kolbrisk::scores
