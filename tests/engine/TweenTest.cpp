// Tweens and sequences: end values, delays, kills, loops, callbacks, easing endpoints.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Easing.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"
#include "engine/headless/Harness.h"

using namespace kolbrisk::engine;

namespace {

// scene and node are references into the world inside h, so h has to come first. The node starts
// at local position 0, which the expected values below build on.
struct TweenTest : ::testing::Test {
    Harness h;
    Scene& scene = h.world.CreateScene("Test");
    Node& node = scene.CreateRoot("Tile");
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,
                   Ease::OutCubic, Ease::InOutCubic, Ease::InExpo, Ease::OutExpo, Ease::OutElastic,
                   Ease::OutBounce, Ease::OutFlash}) {
        // Compared exactly, not nearly. The plain formula for InExpo, 2^(10(t-1)), gives about
        // 0.001 at t = 0, so a curve like that needs its endpoints handled apart.
        EXPECT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1), 1) << EaseName(e);
    }
}

TEST(EasingTest, MidpointsFollowTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutFlash, 0.5f, 0.75f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InExpo, 0.5f, 0.03125f}, {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    // Some values by hand: InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo at 0.5 is 2^-5 =
    // 0.03125, and OutExpo at 0.5 is 1 - 2^-5 = 0.96875.
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease);
    }
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);  // it overshoots
}

TEST_F(TweenTest, ReachesExactEndValueOnCompletionAndCallsBack) {
    node.localPosition = {0.1f, 0, 0};
    int completed = 0;
    Tween t = DOLocalMoveX(node, 0.7f, 0.25).SetEase(Ease::OutExpo).OnComplete([&] { ++completed; });
    // The move lasts 0.25 s, or 15 frames, so after five the value must lie strictly between start
    // and end.
    h.Step(5);
    EXPECT_GT(node.localPosition.x, 0.1f);
    EXPECT_LT(node.localPosition.x, 0.7f);
    EXPECT_TRUE(t.IsActiveAndPlaying());
    // Twenty frames in all, five more than needed, which would also reveal a callback that fires
    // again after the end.
    h.Step(15);
    // Exact equality: the last update has to store the end value itself, since start plus
    // difference may round to a neighbouring float.
    EXPECT_EQ(node.localPosition.x, 0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsActiveAndPlaying());
}

TEST_F(TweenTest, DelayPostponesStartAndStartValueIsTakenThen) {
    // The 0.5 s delay takes 30 frames and the 1 s move another 60.
    Tween t = DOLocalMoveX(node, 10, 1).SetDelay(0.5).SetEase(Ease::Linear);
    h.Step(15);  // a quarter second: still waiting
    EXPECT_EQ(node.localPosition.x, 0);
    node.localPosition.x = 4;  // moved by someone else before the tween starts
    h.Step(30);                // delay over, half a second in
    // After 45 frames 0.75 s have passed, 0.25 s of them in the move: 4 + 6 * 0.25 = 5.5. Had the
    // start been taken at creation, x would be 2.5.
    EXPECT_NEAR(node.localPosition.x, 4 + (10 - 4) * 0.25, 1e-3);  // a quarter of the way from 4
    // Makes 91 frames, one more than 1.5 s needs, so that rounding in the summed time cannot leave
    // the move unfinished.
    h.Step(46);  // 1.5 s in all
    EXPECT_EQ(node.localPosition.x, 10);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallback) {
    bool called = false;
    Tween t = DOLocalMoveY(node, 5, 1).SetEase(Ease::Linear).OnComplete([&] { called = true; });
    // Half of the 1 s move, so the tween is killed well away from both ends.
    h.Step(30);
    t.Kill();
    const float where = node.localPosition.y;
    // Longer than the half second that was left, so a tween still alive would have moved the node
    // and called back.
    h.Step(60);
    EXPECT_EQ(node.localPosition.y, where);
    EXPECT_FALSE(called);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsActiveAndPlaying());
}

TEST_F(TweenTest, DestroyingTheNodeKillsItsTweens) {
    Node& other = scene.CreateRoot("Doomed");
    bool called = false;
    Tween t = DOScale(other, {0, 0, 1}, 0.5).OnComplete([&] { called = true; });
    h.Step(2);
    // From the next step on the reference other must not be used; the Tween handle can still be
    // asked about its state.
    other.Destroy();
    h.Step(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingBetweenStartAndEnd) {
    // A loop count of -1 never runs out. Each leg takes 0.5 s, 30 frames, and Yoyo plays every
    // second one backwards.
    Tween t = DOLocalMoveX(node, 1, 0.5).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    h.Step(30);  // at the end of the first leg
    EXPECT_NEAR(node.localPosition.x, 1, 1e-4);
    h.Step(30);  // back at the start
    EXPECT_NEAR(node.localPosition.x, 0, 1e-4);
    // Another 10 s, or 20 legs, after which the tween must still be playing.
    h.Step(600);
    EXPECT_TRUE(t.IsActiveAndPlaying());
}

TEST_F(TweenTest, SequenceRunsAppendedInOrderJoinedBesideAndIntervals) {
    Node& other = scene.CreateRoot("Other");
    std::vector<std::string> order;
    Sequence s = NewSequence();
    // The timeline is: both moves from 0 to 0.25 s, a pause until 0.75 s, the callback there, and
    // the second move until 1 s. The steps below stop at 15, 45 and 60 frames, which are 0.25,
    // 0.75 and 1 s.
    s.Append(DOLocalMoveY(node, -0.5f, 0.25).SetEase(Ease::InExpo))
        .Join(DOLocalMoveX(other, 2, 0.25))
        .AppendInterval(0.5)
        .AppendCallback([&] { order.push_back("callback"); })
        .Append(DOLocalMoveY(node, -3, 0.25).OnComplete([&] { order.push_back("second"); }));
    s.OnComplete([&] { order.push_back("sequence"); });
    h.Step(15);
    EXPECT_EQ(node.localPosition.y, -0.5f);
    EXPECT_EQ(other.localPosition.x, 2);
    EXPECT_TRUE(order.empty());
    h.Step(30);
    EXPECT_EQ(order, std::vector<std::string>{"callback"});
    EXPECT_EQ(node.localPosition.y, -0.5f);  // the second move has only just begun
    h.Step(15);
    EXPECT_EQ(node.localPosition.y, -3);
    // At the shared end, the last item's own callback comes before the one of the sequence.
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "second", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, EasedSequenceRunsItsWholeTimelineAtTheEasedPaceEveryLoop) {
    Sequence s = NewSequence();
    s.AppendInterval(0.5).Append(DOLocalMoveX(node, 1, 0.5).SetEase(Ease::Linear));
    // This ease bends the time of the whole 1 s loop, while the move inside keeps its own Linear
    // ease over its share of that time.
    s.SetEase(Ease::OutQuad).SetLoops(-1);
    // 0.125 is exact in binary, so the sums of frame times carry no rounding error.
    h.frameDuration = 0.125;
    h.Step(2);  // 0.25 s: OutQuad(0.25) = 0.4375 of the timeline, still in the pause
    EXPECT_EQ(node.localPosition.x, 0);
    h.Step(2);  // 0.5 s: 0.75 of the timeline, half-way through the move
    // OutQuad(0.5) = 1 - 0.5^2 = 0.75 s on the timeline, which is 0.25 s into a move of 0.5 s.
    EXPECT_NEAR(node.localPosition.x, 0.5f, 1e-5);
    // Eight frames make exactly one loop of 1 s. The same position again means that the ease
    // applies afresh to each loop and that the move starts over from 0.
    h.Step(8);  // the same point of the next loop
    EXPECT_NEAR(node.localPosition.x, 0.5f, 1e-5);
}

TEST_F(TweenTest, OneLongFrameFinishesASequenceStepByStep) {
    // A large frame must still give each item its start value after the one before it ends.
    Sequence s = NewSequence();
    s.Append(DOLocalMoveY(node, -0.5f, 0.25)).Append(DOLocalMoveY(node, -1.5f, 0.1));
    std::vector<float> seen;
    s.OnComplete([&] { seen.push_back(node.localPosition.y); });
    h.frameDuration = 1000;
    h.Step(1);
    // The single entry shows that the sequence completed once, and with the final value already in
    // place when its callback ran.
    EXPECT_EQ(seen, std::vector<float>{-1.5f});
}

TEST_F(TweenTest, CallbackMayStartTweensDestroyNodesAndStartRoutines) {
    struct Owner : Component {};
    Owner& owner = node.AddComponent<Owner>();
    Node& doomed = scene.CreateRoot("Doomed");
    bool routineRan = false;
    auto routine = [&]() -> Routine {
        co_await NextFrame{};
        routineRan = true;
    };
    // Runs while the world is working through its tweens, so adding a tween, destroying a node and
    // starting a routine here must not disturb that pass.
    DOLocalMoveX(node, 1, 0.1).OnComplete([&] {
        doomed.Destroy();
        DOLocalMoveX(node, 2, 0.1);
        owner.StartRoutine(routine());
    });
    // About 0.33 s: enough for the first move of 0.1 s, the second that starts from its callback,
    // and the routine's one frame.
    h.Step(20);
    EXPECT_TRUE(routineRan);
    EXPECT_EQ(node.localPosition.x, 2);
    EXPECT_EQ(scene.Find("Doomed"), nullptr);
}

TEST_F(TweenTest, ColourAndFadeTweensChangeTheSprite) {
    Sprite& sprite = node.AddComponent<Sprite>();
    sprite.color = {1, 1, 1, 1};
    DOColor(sprite, {0.2f, 0.4f, 0.6f, 1}, 0.5);
    // Thirty frames make up the 0.5 s; the extra one absorbs rounding so that the exact comparison
    // holds.
    h.Step(31);
    EXPECT_EQ(sprite.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    DOFade(sprite, 0, 0.5);
    h.Step(31);
    EXPECT_EQ(sprite.color.a, 0);
    // Red still has the value left by the colour tween, so the fade writes alpha alone.
    EXPECT_EQ(sprite.color.r, 0.2f);
}

}  // namespace
