// The browser checks that wait for the page: each is a step polled once per browser frame, since
// answers, timers and storage copies all arrive between frames. Steps run one after the other.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "CheckReport.h"

namespace kolbrisk::webchecks {

class CheckSequence {
public:
    // Returns true once the step has reported what it saw.
    using Step = std::function<bool()>;

    explicit CheckSequence(CheckReport& report) : _report(report) {}

    // `step` is first polled in the frame after the previous one ended; one still going after
    // `limitSeconds` fails under `name` and the next begins.
    void Add(std::string name, Step step, double limitSeconds = 20);
    // Polls the current step; false once every step has ended.
    bool Frame();

private:
    struct Entry {
        std::string name;
        Step step;
        double limitSeconds;
    };

    CheckReport& _report;
    std::vector<Entry> _entries;
    size_t _current = 0;
    double _startedMs = -1;
};

}  // namespace kolbrisk::webchecks
