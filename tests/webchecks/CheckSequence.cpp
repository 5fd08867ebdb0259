/*
 * Runs queued steps in the order added, polling one per call and moving on when it reports an end
 * or exceeds its limit.
 */
#include "CheckSequence.h"

#include <emscripten/html5.h>

namespace kolbrisk::webchecks {

void CheckSequence::Add(std::string name, Step step, double limitSeconds) {
    _entries.push_back({std::move(name), std::move(step), limitSeconds});
}

bool CheckSequence::Frame() {
    if (_current == _entries.size()) {
        return false;
    }
    Entry& entry = _entries[_current];
    const double now = emscripten_get_now();
    if (_startedMs < 0) {
        _startedMs = now;
    }
    // Polled before the limit is checked, so a step that finishes in this very call is not failed
    // for lateness.
    bool ended = entry.step();
    if (!ended && now - _startedMs > entry.limitSeconds * 1000) {
        _report.Expect(
            entry.name, false,
            "no outcome within " + std::to_string(static_cast<int>(entry.limitSeconds)) + " s");
        ended = true;
    }
    if (ended) {
        ++_current;
        _startedMs = -1;
    }
    return _current < _entries.size();
}

}  // namespace kolbrisk::webchecks
