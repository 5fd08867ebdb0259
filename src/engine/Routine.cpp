#include "engine/Routine.h"

#include <algorithm>
#include <string>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace kolbrisk::engine {

namespace {

Wait& WaitOf(Routine::Handle h) { return h.promise().wait; }

int64_t Frame() { return World::Current().time().frameCount; }

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string OwnerName(const Component* owner) {
    return owner ? owner->DebugName() : std::string("(no owner)");
}

}  // namespace

// A child that finishes in its first step is resumed inline and the parent goes on without
// suspending: returning a handle for symmetric transfer is not a guaranteed tail call at -O0 or
// under sanitizers, and long chains of instant children would overflow the stack.
bool Routine::Awaiter::await_suspend(Handle parent) {
    child.promise().parent = parent;
    child.resume();
    if (child.done()) {
        return false;
    }
    parent.promise().child = child;
    return true;
}

void Routine::Awaiter::await_resume() const {
    if (child && child.promise().exception) {
        std::rethrow_exception(child.promise().exception);
    }
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    Wait& w = WaitOf(h);
    w = {};
    w.kind = Wait::Kind::Routine;
    w.routine = state;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Wait& w = WaitOf(h);
    w = {};
    w.kind = Wait::Kind::GameSeconds;
    w.startFrame = Frame();
    w.until = World::Current().time().time + seconds;
}

void WaitForRealSeconds::await_suspend(Routine::Handle h) const {
    Wait& w = WaitOf(h);
    w = {};
    w.kind = Wait::Kind::RealSeconds;
    w.startFrame = Frame();
    w.until = World::Current().time().realtimeSinceStartup + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    Wait& w = WaitOf(h);
    w = {};
    w.kind = Wait::Kind::NextFrame;
    w.startFrame = Frame();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    Wait& w = WaitOf(h);
    w = {};
    w.kind = Wait::Kind::Until;
    w.startFrame = Frame();
    w.predicate = std::move(predicate);
}

void WaitWhile::await_suspend(Routine::Handle h) {
    Wait& w = WaitOf(h);
    w = {};
    w.kind = Wait::Kind::While;
    w.startFrame = Frame();
    w.predicate = std::move(predicate);
}

RoutineRunner::~RoutineRunner() {
    // Frames may hold tweens and handles; destroy them while the world still exists.
    _records.clear();
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
    auto record = std::make_unique<Record>();
    record->owner = owner;
    record->routine = std::move(routine);
    record->state = std::make_shared<RoutineState>();
    RoutineHandle handle(record->state);
    _records.push_back(std::move(record));
    Record& started = *_records.back();
    if (!started.routine.handle()) {
        started.state->done = true;
        return handle;
    }
    Run(started, started.routine.handle());
    return handle;
}

// Time comparisons allow a nanosecond, so that 15 frames of 1/60 s count as a quarter second.
bool RoutineRunner::IsReady(const Wait& wait) const {
    constexpr double EPSILON = 1e-9;
    const Time& t = _world.time();
    const bool laterFrame = t.frameCount > wait.startFrame;
    switch (wait.kind) {
        case Wait::Kind::NextFrame:
            return laterFrame;
        case Wait::Kind::GameSeconds:
            return laterFrame && t.time + EPSILON >= wait.until;
        case Wait::Kind::RealSeconds:
            return laterFrame && t.realtimeSinceStartup + EPSILON >= wait.until;
        case Wait::Kind::Until:
            return wait.predicate();
        case Wait::Kind::While:
            return !wait.predicate();
        case Wait::Kind::Tween:
            return !wait.tween || !wait.tween->active;
        case Wait::Kind::Routine:
            return !wait.routine || wait.routine->done || wait.routine->stopped;
    }
    return true;
}

void RoutineRunner::Step() {
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        Record& record = *_records[i];
        if (record.state->done || record.state->stopped) {
            continue;
        }
        Routine::Handle leaf = record.routine.handle();
        while (leaf.promise().child) {
            leaf = leaf.promise().child;
        }
        bool ready = false;
        try {
            ready = IsReady(leaf.promise().wait);
        } catch (const std::exception& e) {
            record.state->done = true;
            _world.Fault("Exception in a wait of " + OwnerName(record.owner) + ": " + e.what());
            continue;
        }
        if (ready) {
            leaf.promise().wait = {};
            Run(record, leaf);
        }
    }
    Collect();
}

void RoutineRunner::Run(Record& record, Routine::Handle from) {
    ++_depth;
    Routine::Handle h = from;
    std::exception_ptr fault;
    while (true) {
        h.resume();
        if (!h.done()) {
            break;
        }
        if (h == record.routine.handle()) {
            record.state->done = true;
            fault = h.promise().exception;
            break;
        }
        // A child finished: the routine that awaited it goes on in this same frame.
        Routine::Handle parent = h.promise().parent;
        parent.promise().child = {};
        h = parent;
    }
    --_depth;
    if (fault) {
        Report(record, fault);
    }
}

// A fault already stopped at deeper down (a routine started from this one) keeps its own line.
void RoutineRunner::Report(const Record& record, const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const WorldFault&) {
        throw;
    } catch (...) {
        _world.Fault("Exception in a routine of " + OwnerName(record.owner) + ": " +
                     Describe(fault));
    }
}

void RoutineRunner::StopOwnedBy(const Component* owner) {
    for (auto& record : _records) {
        if (record->owner == owner) {
            record->state->stopped = true;
        }
    }
    Collect();
}

void RoutineRunner::Collect() {
    if (_depth > 0) {
        return;
    }
    // Destroying a frame may run destructors that start or stop routines; take the dead ones out
    // of the list first, then let them go.
    std::vector<std::unique_ptr<Record>> dead;
    auto alive = std::stable_partition(_records.begin(), _records.end(), [](const auto& r) {
        return !r->state->done && !r->state->stopped;
    });
    for (auto it = alive; it != _records.end(); ++it) {
        dead.push_back(std::move(*it));
    }
    _records.erase(alive, _records.end());
    ++_depth;
    dead.clear();
    --_depth;
}

size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(std::count_if(_records.begin(), _records.end(), [](const auto& r) {
        return !r->state->done && !r->state->stopped;
    }));
}

}  // namespace kolbrisk::engine
