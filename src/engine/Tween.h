// Value tweens and sequences: a value moves from where it is to an end value over a duration,
// with an optional delay, an easing curve, loops and a completion callback. A tween belongs to
// the node it animates and dies, without its callback, when that node is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Easing.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace kolbrisk::engine {

class Node;

enum class LoopType { Restart, Yoyo };

// What a tween changes: the start value is taken once, when the tween first runs.
struct Track {
    virtual ~Track() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased) = 0;
};

template <class T>
struct ValueTrack final : Track {
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T from{};
    T end{};
    bool captured = false;

    void Capture() override {
        if (!captured) {
            from = getter();
            captured = true;
        }
    }
    // Exactly the end value on completion, exactly the start value at zero.
    void Apply(float eased) override {
        setter(eased >= 1 ? end : eased <= 0 ? from : Lerp(from, end, eased));
    }
};

// The state of one tween or sequence; shared between the manager and the handles.
struct TweenCore {
    double duration = 0;
    double delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    std::unique_ptr<Track> track;
    std::function<void()> onComplete;
    const Node* target = nullptr;

    double elapsed = 0;
    bool started = false;
    bool active = true;   // false once completed or killed
    bool playing = true;  // false while paused
    bool completed = false;
    bool killed = false;
    bool inSequence = false;

    // A sequence's timeline: each item starts at its own time.
    struct Item {
        std::shared_ptr<TweenCore> tween;
        double start;
    };
    bool isSequence = false;
    std::vector<Item> items;
    double lastItemStart = 0;

    double CycleDuration() const { return isSequence ? SequenceDuration() : duration; }
    double SequenceDuration() const;
    bool Endless() const { return loops < 0; }
    // Total time including delay and loops; infinite for endless tweens.
    double Span() const;
    // Shows the tween at `time` seconds after it was started; marks it completed at its end.
    void GoTo(double time);
    // Runs the completion callback once.
    void FinishCallback();
    void Kill();
    bool KillTarget(const Node* node);

private:
    void Show(double cycleTime);
    void Rewind();
    bool _callbackDone = false;
    int64_t _cycle = 0;
};

// A handle to a running tween. Copies share the tween; an empty handle is no tween.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(double seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);

    // Stops where it is, without the completion callback.
    void Kill();
    // Jumps to the end value and runs the completion callback.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const { return _core && _core->active; }
    bool IsPlaying() const { return IsActive() && _core->playing; }
    bool IsActiveAndPlaying() const { return IsPlaying(); }
    double Duration() const { return _core ? _core->Span() : 0; }
    const std::shared_ptr<TweenCore>& core() const { return _core; }

    // Awaiting a tween waits until it completes or is killed.
    struct Awaiter {
        std::shared_ptr<TweenCore> core;
        bool await_ready() const noexcept { return !core || !core->active; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{_core}; }

protected:
    std::shared_ptr<TweenCore> _core;
};

// A timeline of tweens: appended ones run one after another, joined ones beside the last.
class Sequence : public Tween {
public:
    using Tween::Tween;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double time, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
};

// Every tween of a world, advanced once per frame after the routines.
class TweenManager {
public:
    // A tween of any value that Lerp knows. `target` is the node it belongs to (may be null).
    template <class T>
    Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
             double duration, const Node* target);
    Sequence NewSequence();

    void Step(double dt);
    // Kills, without callbacks, every tween that belongs to `node`.
    void KillTweensOf(const Node* node);
    size_t ActiveCount() const;

private:
    std::shared_ptr<TweenCore> Add(std::shared_ptr<TweenCore> core);
    std::vector<std::shared_ptr<TweenCore>> _tweens;
};

template <class T>
Tween TweenManager::To(std::function<T()> getter, std::function<void(const T&)> setter, T end,
                       double duration, const Node* target) {
    auto track = std::make_unique<ValueTrack<T>>();
    track->getter = std::move(getter);
    track->setter = std::move(setter);
    track->end = end;
    auto core = std::make_shared<TweenCore>();
    core->duration = duration;
    core->track = std::move(track);
    core->target = target;
    return Tween(Add(std::move(core)));
}

}  // namespace kolbrisk::engine
