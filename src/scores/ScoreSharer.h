// Shares a finished game's score: gets the public link of the submitted score from the game's
// web site (once per share id), then hands a short text with it to the device's share facility.
// A waiting dialog covers the request; an error dialog says when it failed.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/UsageEvent.h"

namespace kolbrisk::scores {

class ShareDialog;
class ShareErrorDialog;
class ShareScoreClient;

class ScoreSharer : public engine::Component {
public:
    static constexpr const char* SUBJECT = "My kolbrisk score";

    // Scene links.
    ShareScoreClient* client = nullptr;
    ShareDialog* dialog = nullptr;
    ShareErrorDialog* errorDialog = nullptr;
    game::UsageEventSink sendEvent;

    // Ignored while an earlier share is still under way: that one asks for the same link.
    void Share(const std::string& shareId, int score, float higherThanPercent24H);

    // The text handed to the share facility.
    static std::string ShareText(int score, float higherThanPercent24H, const std::string& link);

    bool Sharing() const { return _sharing.IsRunning(); }

private:
    engine::Routine ShareRoutine(std::string shareId, int score, float higherThanPercent24H);
    engine::Routine GetShareUrl(std::string shareId);
    void Send(const std::string& name) const;

    std::string _lastShareId;
    std::string _shareUrl;
    engine::RoutineHandle _sharing;
};

}  // namespace kolbrisk::scores
