// Stepping a world until the game's own clients have sent what they hold: shared by the headless
// game screen and the replay that runs those clients without a screen.
#pragma once

namespace kolbrisk::engine {
class Harness;
class Http;
}  // namespace kolbrisk::engine

namespace kolbrisk::scores {
class ScoreSender;
}

namespace kolbrisk::stats {
class StatsSender;
}

namespace kolbrisk::scenes {

// Steps `harness`, in real time while transfers are under way, until nothing waits to be sent:
// the submission (if any) has had an answer or failed, and the statistics (if any) have sent
// what was queued or switched themselves off. False when `limitSeconds` ran out.
bool StepUntilSent(engine::Harness& harness, engine::Http* http,
                   const scores::ScoreSender* sender, const stats::StatsSender* statistics,
                   double limitSeconds);

}  // namespace kolbrisk::scenes
