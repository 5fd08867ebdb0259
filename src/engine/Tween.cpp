/*
 * Turns a time since a tween's start into a position within its cycle, and that into an eased
 * value written through the track. TweenManager::Step advances the top-level tweens, while a
 * sequence hands its own timeline position to its items through the same GoTo, so nested sequences
 * work by recursion. The handles change the shared core directly, and a finished or killed core
 * becomes inactive, which is the sign for Step to drop it.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/World.h"

namespace kolbrisk::engine {

// Worked out anew from the items on each call, so a later change to an item's delay or loops
// alters the length but not the starts already stored. A killed item keeps its time slot, and an
// empty sequence lasts 0.
double TweenCore::SequenceDuration() const {
    double end = 0;
    for (const Item& item : items) {
        end = std::max(end, item.start + item.tween->Span());
    }
    return end;
}

double TweenCore::Span() const {
    if (Endless()) {
        return std::numeric_limits<double>::infinity();
    }
    return delay + CycleDuration() * loops;
}

void TweenCore::GoTo(double time) {
    if (!active) {
        return;
    }
    elapsed = time;
    if (time < delay) {
        return;
    }
    if (!started) {
        started = true;
        if (track) {
            track->Capture();
        }
    }
    // With duration 2, delay 0.5 and three loops, time 3 gives local 2.5, cycle number 1 and t
    // 0.5. Under Yoyo the odd cycle runs backwards, so t becomes 1.5.
    const double local = time - delay;
    const double cycle = CycleDuration();
    // Keeps the division below away from zero. A zero-length tween with a track lands on its end
    // value, because Show then takes the progress as 1.
    if (cycle <= 0) {
        Show(0);
        completed = !Endless();
        return;
    }
    if (!Endless() && local >= cycle * loops) {
        // A yoyo with an even number of loops ends where it started.
        const bool backAtStart = loopType == LoopType::Yoyo && loops % 2 == 0;
        if (isSequence && backAtStart) {
            Show(0);
        } else {
            Show(backAtStart ? 0 : cycle);
        }
        completed = true;
        return;
    }
    const auto n = static_cast<int64_t>(std::floor(local / cycle));
    double t = local - static_cast<double>(n) * cycle;
    // Items completed in the last cycle are skipped by Show, so a restarting sequence has to reset
    // them on entering a new one.
    if (n != _cycle) {
        _cycle = n;
        if (isSequence && loopType == LoopType::Restart) {
            Rewind();
        }
    }
    if (loopType == LoopType::Yoyo && n % 2 == 1) {
        t = cycle - t;
    }
    Show(t);
}

void TweenCore::Show(double cycleTime) {
    if (!isSequence) {
        if (track) {
            const double progress = duration > 0 ? cycleTime / duration : 1;
            track->Apply(Evaluate(ease, static_cast<float>(progress)));
        }
        return;
    }
    // An eased sequence runs its timeline at the eased pace.
    const double cycle = SequenceDuration();
    if (ease != Ease::Linear && cycle > 0) {
        cycleTime = cycle * Evaluate(ease, static_cast<float>(cycleTime / cycle));
    }
    // Items run in the order they were added, so a later item that starts where an earlier one
    // ends takes its start value after the earlier one has finished, even within one long frame.
    for (Item& item : items) {
        TweenCore& child = *item.tween;
        if (child.killed || child.completed) {
            continue;
        }
        const double local = cycleTime - item.start;
        // An item whose start lies ahead is left alone, so it has not captured its start value
        // yet.
        if (local < 0) {
            continue;
        }
        // Held to the item's own span when a long frame overshoots it. A zero-length item gets
        // time 0 and completes as soon as the timeline reaches it.
        child.GoTo(std::min(local, child.Span()));
        if (child.completed) {
            child.active = false;
            child.FinishCallback();
        }
    }
}

// A restarting sequence shows its items from their start values again.
void TweenCore::Rewind() {
    for (Item& item : items) {
        TweenCore& child = *item.tween;
        if (child.killed) {
            continue;
        }
        child.completed = false;
        child.active = true;
        child._callbackDone = false;
        child._cycle = 0;
        if (child.track && child.started) {
            // Writes back the value captured on the first run; ValueTrack keeps it, so each cycle
            // starts from the same place.
            child.track->Apply(0);
        }
        child.started = false;
        if (child.isSequence) {
            child.Rewind();
        }
    }
}

void TweenCore::FinishCallback() {
    if (!_callbackDone) {
        // Set before the call, so a callback that leads back here does not run a second time.
        _callbackDone = true;
        if (onComplete) {
            onComplete();
        }
    }
}

void TweenCore::Kill() {
    killed = true;
    active = false;
    for (Item& item : items) {
        item.tween->Kill();
    }
}

// True only when this tween itself belongs to the node. A sequence that loses an item this way
// plays on with the others.
bool TweenCore::KillTarget(const Node* node) {
    if (target == node) {
        Kill();
        return true;
    }
    for (Item& item : items) {
        item.tween->KillTarget(node);
    }
    return false;
}

Tween& Tween::SetEase(Ease ease) {
    if (_core) {
        _core->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    if (_core) {
        _core->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        _core->loops = loops;
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) {
        _core->onComplete = std::move(callback);
    }
    return *this;
}

void Tween::Kill() {
    if (_core) {
        _core->Kill();
    }
}

// An endless tween has no end to jump to, so it is killed without its callback. Otherwise GoTo
// also captures the start value if the tween never ran.
void Tween::Complete() {
    if (!_core || !_core->active) {
        return;
    }
    if (_core->Endless()) {
        _core->Kill();
        return;
    }
    _core->GoTo(_core->Span());
    _core->active = false;
    _core->FinishCallback();
}

void Tween::Pause() {
    if (_core) {
        _core->playing = false;
    }
}

void Tween::Play() {
    if (_core) {
        _core->playing = true;
    }
}

void Tween::Awaiter::await_suspend(Routine::Handle h) const {
    Wait& w = h.promise().wait;
    // Clears what an earlier wait left behind. The shared core stays readable after the manager
    // has dropped the tween.
    w = {};
    w.kind = Wait::Kind::Tween;
    w.tween = core;
}

Sequence& Sequence::Append(const Tween& tween) {
    if (_core && tween.core()) {
        tween.core()->inSequence = true;
        // Measured before the push, so the item starts at the current end: tweens of 1 and 2
        // seconds start at 0 and 1, and a following Join also starts at 1.
        _core->lastItemStart = _core->SequenceDuration();
        _core->items.push_back({tween.core(), _core->lastItemStart});
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (_core && tween.core()) {
        tween.core()->inSequence = true;
        _core->items.push_back({tween.core(), _core->lastItemStart});
    }
    return *this;
}

Sequence& Sequence::Insert(double time, const Tween& tween) {
    if (_core && tween.core()) {
        tween.core()->inSequence = true;
        // Leaves lastItemStart as it was, so a later Join still lines up with the last appended
        // item.
        _core->items.push_back({tween.core(), time});
    }
    return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
    auto pause = std::make_shared<TweenCore>();
    pause->duration = seconds;
    pause->inSequence = true;
    return Append(Tween(pause));
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // With no track and no duration, this item exists for its completion callback, which runs when
    // the timeline gets to it.
    auto call = std::make_shared<TweenCore>();
    call->onComplete = std::move(callback);
    call->inSequence = true;
    return Append(Tween(call));
}

Sequence TweenManager::NewSequence() {
    auto core = std::make_shared<TweenCore>();
    core->isSequence = true;
    core->ease = Ease::Linear;  // a sequence keeps its items' own pace unless eased
    return Sequence(Add(std::move(core)));
}

std::shared_ptr<TweenCore> TweenManager::Add(std::shared_ptr<TweenCore> core) {
    _tweens.push_back(core);
    return core;
}

void TweenManager::Step(double dt) {
    // Callbacks may add or kill tweens; new ones first move on the next frame.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a callback that adds a tween may reallocate the list.
        std::shared_ptr<TweenCore> core = _tweens[i];
        if (!core->active || core->inSequence || !core->playing) {
            continue;
        }
        core->GoTo(core->elapsed + dt);
        if (core->completed) {
            core->active = false;
            core->FinishCallback();
        }
    }
    // Done after the loop so that indices hold during it. Paused tweens stay; sequence items
    // leave, kept alive by their sequence.
    std::erase_if(_tweens, [](const auto& core) { return !core->active || core->inSequence; });
}

void TweenManager::KillTweensOf(const Node* node) {
    for (const auto& core : _tweens) {
        if (core->active) {
            core->KillTarget(node);
        }
    }
}

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& c) {
        return c->active && !c->inSequence;
    }));
}

}  // namespace kolbrisk::engine
