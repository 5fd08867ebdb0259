// Combo points as shown: layout of the row, filling after combos with overflow into a new row
// and barriers, restored fills, and the row's slide.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "GameFlowScene.h"

namespace kolbrisk::game::testing {
namespace {

// Drives a row of combo points with hand-written core events and compares its count, its points'
// own flags and their nodes with what those events say. Counts move at once while the lighting up
// takes frames, so the tests either step a set number of frames or wait for the fills to settle.
// The fixture is built anew for each test, but cases looped over inside one test share its scene
// and must reset it themselves.
struct BarrierPointsTest : ::testing::Test {
    GameFlowScene s;
    // Refers into s, so s has to stay declared before it: members are initialised in the order of
    // their declaration.
    BarrierPoints& row = s.barrierPoints;

    // Counts the flags on the points themselves, apart from the row's own filledPoints, so that a
    // test can catch the two drifting apart.
    int PointsMarkedFilled() const {
        int n = 0;
        for (const BarrierPoint* p : row.Points()) {
            n += p->filled ? 1 : 0;
        }
        return n;
    }
    // A failed ASSERT here returns from this helper alone; the calling test is marked as failed
    // but runs on.
    void SettleFills() {
        ASSERT_TRUE(s.h.StepUntil([&] { return !row.IsFilling(); }, 200));
    }
    // The groups set the first argument as 6 times their square: 2 give 24, and 3 give the 54 that
    // a later test passes by hand.
    void Combo(int groups, const std::vector<core::TurnEvent>& points) {
        s.ApplySequence(6 * groups * groups, groups, points);
    }
};

TEST_F(BarrierPointsTest, RowIsLaidOutInGroupsCentredOnItsOrigin) {
    const struct {
        int points;
        int groupBy;
        std::vector<float> xs;
    } cases[] = {
        {6, 3, {-0.75f, -0.5f, -0.25f, 0.25f, 0.5f, 0.75f}},
        {4, 1, {-0.75f, -0.25f, 0.25f, 0.75f}},
        {2, 2, {-0.125f, 0.125f}},
        {1, 1, {0}},
    };
    std::vector<core::CoreRules> rules(std::size(cases));
    for (size_t k = 0; k < std::size(cases); ++k) {
        const auto& c = cases[k];
        rules[k].points = c.points;
        BarrierPoints& other = s.scene.CreateRoot("Row").AddComponent<BarrierPoints>();
        other.rules = &rules[k];
        other.groupBy = c.groupBy;
        other.CreatePoints();
        ASSERT_EQ(other.Points().size(), c.xs.size());
        for (size_t i = 0; i < c.xs.size(); ++i) {
            const engine::Node& point = other.Points()[i]->node();
            EXPECT_FLOAT_EQ(point.localPosition.x, c.xs[i]) << c.points << "/" << c.groupBy;
            EXPECT_FLOAT_EQ(point.localPosition.y, -0.1f);
            EXPECT_FLOAT_EQ(point.localScale.x, 0.2f);
        }
    }
}

TEST_F(BarrierPointsTest, RowThatIsNoMultipleOfItsGroupsIsRefused) {
    const core::CoreRules rules{.points = 5};
    BarrierPoints& other = s.scene.CreateRoot("Row").AddComponent<BarrierPoints>();
    other.rules = &rules;
    other.groupBy = 3;
    EXPECT_THROW(other.CreatePoints(), std::logic_error);
}

TEST_F(BarrierPointsTest, RowUsedWhileItsSceneIsBeingBuiltHasItsPoints) {
    // Components of a scene being built wake only once the builder is done.
    BarrierPoints* built = nullptr;
    s.h.world.RegisterScene("Built", [&](engine::Scene& scene) {
        built = &scene.CreateRoot("Row").AddComponent<BarrierPoints>();
        built->LoadGame(2);
    });
    s.h.world.CreateScene("Built");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->ShownFilled(), 2);
    s.h.Step(40);
    EXPECT_FALSE(built->Points()[1]->emptyNode().ActiveSelf());
    EXPECT_TRUE(built->Points()[2]->emptyNode().ActiveSelf());
}

// The core's ComboPoints and BarrierRaised events of one sequence, as the row shows them.
TEST_F(BarrierPointsTest, ComboFillsItsPointsAndFullRowsRaiseBarriers) {
    const struct {
        int filledBefore;
        int groups;
        std::vector<core::TurnEvent> points;
        int barriers;
        int filledAfter;
    } cases[] = {
        {0, 1, {}, 0, 0},  // a single merge is no combo
        {0, 2, {Points(2, 2)}, 0, 2},
        {4, 5, {Points(2, 6), Raised(1), Points(3, 3)}, 1, 3},  // 3 go on into the new row
        {0, 6, {Points(6, 6), Raised(1), Points(0, 0)}, 1, 0},
        {5, 13, {Points(1, 6), Raised(1), Points(6, 6), Raised(2), Points(6, 6), Raised(3),
                 Points(0, 0)}, 3, 0},
        {0, 13, {Points(6, 6), Raised(1), Points(6, 6), Raised(2), Points(1, 1)}, 2, 1},
    };
    for (const auto& c : cases) {
        s.barrier.LoadGame(0);
        row.LoadGame(c.filledBefore);
        SettleFills();
        Combo(c.groups, c.points);
        EXPECT_EQ(s.barrier.Up(), c.barriers > 0) << c.filledBefore << " + " << c.groups;
        EXPECT_EQ(row.ShownFilled(), c.filledAfter) << c.filledBefore << " + " << c.groups;
        EXPECT_EQ(PointsMarkedFilled(), c.filledAfter);
        EXPECT_FALSE(row.IsFilling());
    }
}

TEST_F(BarrierPointsTest, ComboPointsLightUpAQuarterSecondApart) {
    row.Empty();
    engine::RoutineHandle apply = s.Start(s.StartSequence(54, 3, {Points(3, 3)}));
    const auto& points = row.Points();
    EXPECT_EQ(row.ShownFilled(), 3);
    EXPECT_TRUE(points[0]->filling && points[1]->filling && points[2]->filling);
    EXPECT_FALSE(points[3]->filled);

    s.h.Step(33);  // just past the first point's 0.5 s
    EXPECT_FALSE(points[0]->filling);
    EXPECT_FALSE(points[0]->emptyNode().ActiveSelf());
    EXPECT_TRUE(points[0]->filledNode().ActiveSelf());
    EXPECT_FLOAT_EQ(points[0]->filledNode().localScale.x, 1);
    EXPECT_TRUE(points[1]->filling);
    EXPECT_TRUE(points[2]->filling);

    ASSERT_TRUE(s.h.StepUntil([&] { return !apply.IsRunning(); }, 200));
    EXPECT_FALSE(row.IsFilling());
    EXPECT_TRUE(points[3]->emptyNode().ActiveSelf());
    EXPECT_FALSE(points[3]->filledNode().ActiveSelf());
}

TEST_F(BarrierPointsTest, RestoredPointsFillTogether) {
    row.LoadGame(3);
    EXPECT_EQ(row.ShownFilled(), 3);
    s.h.Step(32);  // 0.5 s: no point waits for another
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(row.Points()[i]->filled);
        EXPECT_FALSE(row.Points()[i]->filling) << i;
    }
    EXPECT_FALSE(row.Points()[3]->filled);
}

TEST_F(BarrierPointsTest, EmptyingDuringAFillLeavesAnEmptyPoint) {
    row.FillNextPoint(0);
    s.h.Step(10);
    row.Empty();
    s.h.Step(60);
    const BarrierPoint& point = *row.Points()[0];
    EXPECT_FALSE(point.filled);
    EXPECT_FALSE(point.filling);
    EXPECT_TRUE(point.emptyNode().ActiveSelf());
    EXPECT_FALSE(point.filledNode().ActiveSelf());
    EXPECT_EQ(row.ShownFilled(), 0);
}

TEST_F(BarrierPointsTest, RestoredFillBeyondTheRowStopsAtAFullRow) {
    // A damaged save with more points than the row holds: the next combo still raises a barrier.
    row.LoadGame(10);
    EXPECT_EQ(row.ShownFilled(), 6);
    SettleFills();
    Combo(2, {Points(0, 6), Raised(1), Points(2, 2)});
    EXPECT_TRUE(s.barrier.Up());
    EXPECT_EQ(row.ShownFilled(), 2);
}

TEST_F(BarrierPointsTest, RowSlidesInFromBelowAfterItsDelayAndOutAgain) {
    // This is the resting height, set before hiding, to which the slide has to bring the row back.
    row.node().localPosition = {0, -3.25f, 0};
    row.Hide();
    EXPECT_FALSE(row.node().ActiveSelf());
    row.ShowAnimation(1);
    const float below = -s.h.world.camera().halfHeight;
    EXPECT_TRUE(row.node().ActiveSelf());
    EXPECT_FLOAT_EQ(row.node().localPosition.y, below);
    // 55 frames are about 0.9 s, still inside the 1 s delay, so the row must not have moved yet.
    s.h.Step(55);
    EXPECT_FLOAT_EQ(row.node().localPosition.y, below);
    s.h.Step(40);
    EXPECT_GT(row.node().localPosition.y, below);
    s.h.Step(30);
    EXPECT_FLOAT_EQ(row.node().localPosition.y, -3.25f);

    row.HideAnimation();
    s.h.Step(31);
    EXPECT_FLOAT_EQ(row.node().localPosition.y, below);
    // Unlike Hide, the slide out leaves the node active below the view.
    EXPECT_TRUE(row.node().ActiveSelf());
}

}  // namespace
}  // namespace kolbrisk::game::testing
