// Order and timing of the worker's jobs, idleness, and what a stop or a destroyed worker leaves
// behind: nothing may run after either, although the browser still fires their timers.
#include "AdSdkWorkerChecks.h"

#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdSdkWorker.h"

namespace kolbrisk::webchecks {
namespace {

struct Ran {
    std::string job;
    double lateMs;  // after its due time; negative when it ran early
};

// The recording jobs keep a raw pointer to this state, so it has to outlive them. The step
// closures hold it by shared_ptr, and the sequence keeps its steps after they end.
struct WorkerState {
    std::unique_ptr<ads::AdSdkWorker> worker = std::make_unique<ads::AdSdkWorker>();
    std::vector<Ran> ran;
    double startedMs = -1;

    // Posts a job that records its name and how far past its due time it ran.
    void Post(const std::string& job, double delaySeconds) {
        // Taken before the worker gets the job, so a job that waits its full delay records zero or
        // more: posted at 1000 ms with 0.08 s it is due at 1080, and running at 1083 it records 3.
        const double due = emscripten_get_now() + delaySeconds * 1000;
        worker->Post(
            [this, job, due] {
                ran.push_back({job, emscripten_get_now() - due});
            },
            delaySeconds);
    }

    std::string Names() const {
        std::string names;
        for (const Ran& r : ran) {
            names += (names.empty() ? "" : " ") + r.job;
        }
        return "ran: [" + names + "]";
    }

    bool Waited(double ms) {
        // The first call starts the clock. Steps also read a negative startedMs as "not set up
        // yet", so they post their jobs before they call this.
        if (startedMs < 0) {
            startedMs = emscripten_get_now();
        }
        return emscripten_get_now() - startedMs >= ms;
    }
};

void AddOrderCase(CheckSequence& sequence, CheckReport& report) {
    auto s = std::make_shared<WorkerState>();
    sequence.Add("worker jobs in due order", [&report, s] {
        if (s->startedMs < 0) {
            // The longest delay is posted first, so running in post order would give a different
            // list from running in due order. The three equal delays test the tie.
            s->Post("late", 0.08);
            s->Post("first", 0.03);
            s->Post("second", 0.03);
            s->Post("third", 0.03);
            s->Post("now", 0);
            // Asked in the same call that posted the jobs: the page's one thread has not returned
            // to the browser, so no timer can have run "now" yet.
            report.Expect("worker with a job due now is not idle", !s->worker->WaitUntilIdle(0),
                          "idle");
        }
        if (!s->Waited(300)) {
            return false;
        }
        bool onTime = true;
        for (const Ran& r : s->ran) {
            // Browser timers are whole milliseconds.
            onTime = onTime && r.lateMs >= -1;
        }
        report.Expect("worker jobs run in due order, same due time in post order",
                      s->Names() == "ran: [now first second third late]", s->Names());
        report.Expect("worker jobs wait for their delay", onTime, s->Names());
        report.Expect("worker with nothing due is idle", s->worker->WaitUntilIdle(0), "not idle");
        return true;
    });
}

void AddIdleCase(CheckSequence& sequence, CheckReport& report) {
    auto s = std::make_shared<WorkerState>();
    sequence.Add("worker idle while a job waits", [&report, s] {
        // The step ends at once, with this job still 10 s from due.
        s->Post("later", 10);
        report.Expect("worker whose only job waits for its delay is idle",
                      s->worker->WaitUntilIdle(0), "not idle");
        return true;
    });
}

void AddStopCases(CheckSequence& sequence, CheckReport& report) {
    auto stopped = std::make_shared<WorkerState>();
    auto destroyed = std::make_shared<WorkerState>();
    sequence.Add("worker stop", [&report, stopped, destroyed] {
        if (stopped->startedMs < 0) {
            stopped->Post("before", 0.02);
            // Stops the worker from inside a job, as an answer ending the SDK would.
            stopped->worker->Post([w = stopped.get()] { w->worker->Stop(); }, 0.03);
            // Due 20 ms after the job that stops the worker, so it is still waiting when Stop()
            // runs.
            stopped->Post("after stop", 0.05);
            destroyed->Post("destroyed", 0.02);
            // Only the worker goes. The state stays, so a job that ran anyway would show up in
            // `ran`.
            destroyed->worker.reset();
        }
        if (!stopped->Waited(200)) {
            return false;
        }
        // This job cannot have run by the expectation below, which covers only the jobs posted
        // before the stop. The next step judges this one.
        stopped->Post("posted after stop", 0);
        report.Expect("no worker job runs after Stop()", stopped->Names() == "ran: [before]",
                      stopped->Names());
        report.Expect("no job of a destroyed worker runs", destroyed->ran.empty(),
                      destroyed->Names());
        return true;
    });
    sequence.Add("worker post after stop", [&report, stopped] {
        // The clock still counts from the previous step's first poll: if that step ended at 205
        // ms, about 95 ms remain for the late job to show itself.
        if (!stopped->Waited(300)) {
            return false;
        }
        report.Expect("a job posted after Stop() never runs", stopped->Names() == "ran: [before]",
                      stopped->Names());
        return true;
    });
}

}  // namespace

void AddAdSdkWorkerChecks(CheckSequence& sequence, CheckReport& report) {
    AddOrderCase(sequence, report);
    AddIdleCase(sequence, report);
    AddStopCases(sequence, report);
}

}  // namespace kolbrisk::webchecks
