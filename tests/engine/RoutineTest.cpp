// Routines: first step at once, waits in frames and seconds, nesting, and death with the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"
#include "engine/headless/Harness.h"

using namespace kolbrisk::engine;

namespace {

// Empty on purpose: it adds no callbacks of its own and only gives routines something to belong
// to. Its type name is the part in brackets of the "Owner (Owner)" log line checked below.
struct Owner : Component {};

// The order of the members matters: scene, node and owner are references initialised from h, and h
// is destroyed before trace because members go in reverse order.
struct RoutineTest : ::testing::Test {
    std::vector<std::string> trace;  // outlives the world
    Harness h;
    Scene& scene = h.world.CreateScene("Test");
    Node& node = scene.CreateRoot("Owner");
    Owner& owner = node.AddComponent<Owner>();
    int64_t Frame() const { return h.world.time().frameCount; }
};

// The coroutine frame keeps a reference to trace but its own copy of seconds, so the vector passed
// in must live as long as the routine can still be resumed.
Routine Steps(std::vector<std::string>& trace, double seconds) {
    trace.push_back("first");
    co_await WaitForSeconds{seconds};
    trace.push_back("after wait");
}

TEST_F(RoutineTest, FirstStepRunsWithinStart) {
    RoutineHandle r = owner.StartRoutine(Steps(trace, 0.25));
    // No frame has been stepped yet, so this entry can only come from the body running inside
    // StartRoutine up to its first co_await.
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    EXPECT_TRUE(r.IsRunning());
}

TEST_F(RoutineTest, WaitEndsOnFirstFrameWithEnoughGameTime) {
    // 0.25 s at 1/60 s per frame: the fifteenth frame reaches it.
    RoutineHandle r = owner.StartRoutine(Steps(trace, 0.25));
    // Fourteen frames add up to 14/60 = 0.233 s, just short of 0.25 s; one more closes the gap.
    h.Step(14);
    EXPECT_TRUE(r.IsRunning());
    h.Step(1);
    EXPECT_TRUE(r.IsDone());
    EXPECT_EQ(trace.back(), "after wait");
}

TEST_F(RoutineTest, ZeroAndLongWaitsCostAtLeastOneFrame) {
    // With frames of 1000 s a single step covers both the 0 s and the 5 s wait, so what is left to
    // observe is the frame that each of them still has to wait for.
    h.frameDuration = 1000;
    RoutineHandle zero = owner.StartRoutine(Steps(trace, 0));
    RoutineHandle longer = owner.StartRoutine(Steps(trace, 5));
    EXPECT_TRUE(zero.IsRunning());
    h.Step(1);
    EXPECT_TRUE(zero.IsDone());
    EXPECT_TRUE(longer.IsDone());
}

Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child start");
    co_await NextFrame{};
    co_await NextFrame{};
    trace.push_back("child end");
}

// The co_return makes this a coroutine although it never waits, so awaiting it has to bring the
// parent back without a frame in between.
Routine Instant(std::vector<std::string>& trace) {
    trace.push_back("instant");
    co_return;
}

Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent start");
    co_await Child(trace);
    trace.push_back("parent after child");
    // If each finished child resumed the parent by a nested call, this loop would stack up 100000
    // levels. The parent must also get through all of it within one frame.
    for (int i = 0; i < 100000; ++i) {
        co_await Instant(trace);  // a long chain of children that finish at once
    }
    trace.push_back("parent end");
}

TEST_F(RoutineTest, ParentWaitsForChildAndGoesOnInTheSameFrame) {
    RoutineHandle r = owner.StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    // The first step only moves the child from its first NextFrame to its second, which adds
    // nothing to the trace. The second step then runs the child's end and the rest of the parent.
    h.Step(1);
    EXPECT_EQ(trace.size(), 2u);
    h.Step(1);
    // An assertion rather than an expectation, because the lines below index entries 2 and 3.
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[2], "child end");
    EXPECT_EQ(trace[3], "parent after child");
    EXPECT_EQ(trace.back(), "parent end");
    EXPECT_TRUE(r.IsDone());
}

TEST_F(RoutineTest, WaitUntilTestsAtOnceThenOncePerFrame) {
    int calls = 0;
    bool open = false;
    // A lambda coroutine reads its captures through the closure object, not from its own frame.
    // The closure therefore has a name and stays in scope while the routine can still be resumed;
    // a temporary would be gone after the first suspension.
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[&] { ++calls; return open; }};
        trace.push_back("through");
    };
    owner.StartRoutine(gate());
    EXPECT_EQ(calls, 1);
    h.Step(3);
    // One test at the start plus one for each of three frames makes four.
    EXPECT_EQ(calls, 4);
    open = true;
    h.Step(1);
    EXPECT_EQ(trace, std::vector<std::string>{"through"});

    // Already true: no frame passes.
    auto immediate = [&]() -> Routine {
        co_await WaitWhile{[] { return false; }};
        trace.push_back("immediate");
    };
    owner.StartRoutine(immediate());
    EXPECT_EQ(trace.back(), "immediate");
}

TEST_F(RoutineTest, DiesWithItsOwnerAndNothingResumesIt) {
    Node& other = scene.CreateRoot("Other");
    Owner& doomed = other.AddComponent<Owner>();
    bool awaitedDone = false;
    auto waiter = [&]() -> Routine {
        co_await WaitUntil{[&] { return awaitedDone; }};
        trace.push_back("resumed after owner died");
    };
    RoutineHandle r = doomed.StartRoutine(waiter());
    other.Destroy();
    h.Step(1);
    // The handle reports done although the body never got past its wait: ending with the owner
    // counts as done.
    EXPECT_TRUE(r.IsDone());
    // The condition now holds, so a wait that was still being tested would resume and write to the
    // trace.
    awaitedDone = true;
    h.Step(3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, AwaitsATweenAndAnotherRoutineHandle) {
    auto mover = [&]() -> Routine {
        co_await DOLocalMoveX(node, 3, 0.5);
        trace.push_back("moved");
    };
    RoutineHandle first = owner.StartRoutine(mover());
    auto follower = [&]() -> Routine {
        // Started while the mover is still waiting for its tween, so the follower suspends here
        // and goes on only after "moved" is written.
        co_await first;
        trace.push_back("followed");
    };
    owner.StartRoutine(follower());
    h.StepUntil([&] { return trace.size() == 2; }, 100);
    EXPECT_EQ(trace, (std::vector<std::string>{"moved", "followed"}));
    EXPECT_EQ(node.localPosition.x, 3);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineAndIsLoggedWithItsOwner) {
    // The harness starts with FaultPolicy::Stop, under which the exception would leave Step as a
    // WorldFault instead of reaching the log.
    h.world.faultPolicy = FaultPolicy::LogAndCarryOn;  // the app's
    LogCapture log;
    auto failing = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    RoutineHandle r = owner.StartRoutine(failing());
    // A second routine on the same owner, waiting 1 s, shows that the failure of one does not end
    // the other.
    RoutineHandle other = owner.StartRoutine(Steps(trace, 1));
    h.Step(1);
    EXPECT_TRUE(r.IsDone());
    EXPECT_TRUE(log.Contains("Owner (Owner)"));
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(other.IsRunning());
}

TEST_F(RoutineTest, ChildExceptionReachesTheParent) {
    auto child = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("child failed");
    };
    auto parent = [&]() -> Routine {
        try {
            // The exception thrown in the child comes out of this co_await. As it is caught here,
            // no fault reaches the world, whose policy is still the stopping one.
            co_await child();
        } catch (const std::runtime_error& e) {
            trace.push_back(e.what());
        }
    };
    owner.StartRoutine(parent());
    h.Step(1);
    EXPECT_EQ(trace, std::vector<std::string>{"child failed"});
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    RoutineHandle r = owner.StartRoutine(Steps(trace, 0.1));
    r.Stop();
    // The 0.1 s wait would end after about six frames, so twenty leave ample time for a wrong
    // resume to show.
    h.Step(20);
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    EXPECT_EQ(h.world.routines().RunningCount(), 0u);
}

}  // namespace

namespace {

// Predicates that own what they capture, named before the co_await, are destroyed exactly
// once whether the wait suspends or not.
TEST_F(RoutineTest, NamedWaitPredicatesMayOwnWhatTheyCapture) {
    auto owner2 = std::make_shared<int>(0);
    auto waiting = [&]() -> Routine {
        // The shared number starts at 0. The test at once makes it 1, the next frame 2 and the one
        // after 3, which ends this wait after real suspensions.
        WaitUntil first{[p = owner2] { return ++*p > 2; }};
        co_await first;
        // Goes on from 3: the test at once gives 4, so it suspends, and the next test gives 5,
        // which ends it.
        WaitWhile second{[p = owner2] { return ++*p < 5; }};
        co_await second;
        // Holds at the first test, so this predicate covers the path that never suspends.
        WaitUntil third{[p = std::make_shared<int>(1)] { return *p == 1; }};
        co_await third;
        trace.push_back("done");
    };
    RoutineHandle r = owner.StartRoutine(waiting());
    h.Step(5);
    EXPECT_TRUE(r.IsDone());
    EXPECT_EQ(trace, std::vector<std::string>{"done"});
    // Both predicates held a copy of owner2. A count of 1 means each copy was released; a missed
    // destruction would leave it higher, a second one would take it too low.
    EXPECT_EQ(owner2.use_count(), 1);
}

}  // namespace
