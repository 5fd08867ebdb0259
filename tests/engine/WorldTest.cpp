// The frame: order of the steps, component callbacks, destruction, scenes, services, faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Service.h"
#include "engine/Tweens.h"
#include "engine/headless/Harness.h"

using namespace kolbrisk::engine;

namespace {

using Trace = std::vector<std::string>;

// Each callback appends its name and step to a trace held by reference, so the trace must outlive
// the component up to and including OnDestroy.
struct Recorder : Component {
    Recorder(Trace& t, std::string n) : trace(t), name(std::move(n)) {}
    Trace& trace;
    std::string name;
    bool throwInUpdate = false;
    void Awake() override { trace.push_back(name + ".Awake"); }
    void Start() override { trace.push_back(name + ".Start"); }
    void Update() override {
        // Recorded before the throw, so that failing updates can be counted as well.
        trace.push_back(name + ".Update");
        if (throwInUpdate) {
            throw std::runtime_error("update failed");
        }
    }
    void FixedUpdate() override { trace.push_back(name + ".Fixed"); }
    void OnDestroy() override { trace.push_back(name + ".OnDestroy"); }
};

struct WorldTest : ::testing::Test {
    Trace trace;  // outlives the world, whose end destroys every component
    Harness h;
};

TEST_F(WorldTest, FrameRunsInputFixedUpdatesRoutinesTweensInOrder) {
    Scene& scene = h.world.CreateScene("Root");
    Node& node = scene.CreateRoot("A");
    struct Probe : Component {
        // A pointer that is filled in after AddComponent, as the component is built without
        // arguments. That is early enough, since neither callback runs before the first step.
        Trace* trace;
        void Update() override {
            // Reports only when the press is already visible, which proves that queued input is
            // taken in before Update runs.
            if (world().input().PointerPressed()) {
                trace->push_back("update saw press");
            }
        }
        void FixedUpdate() override { trace->push_back("fixed"); }
    };
    Probe& probe = node.AddComponent<Probe>();
    probe.trace = &trace;
    auto everyFrame = [&]() -> Routine {
        for (;;) {
            co_await NextFrame{};
            trace.push_back("routine");
        }
    };
    // The first step runs right here but stops at NextFrame before it writes anything, so the
    // trace is still empty when the frame begins.
    probe.StartRoutine(everyFrame());
    // Lasts 10 s, so it is still running in the frame under test. Its setter only records the
    // call, which marks the moment when tweens are updated.
    DOFloat([] { return 0.0f; }, [&](const float&) { trace.push_back("tween"); }, 1, 10, &node);
    // Long enough for a fixed step; the single "fixed" entry shows that exactly one was due.
    h.frameDuration = 0.02;
    h.world.input().QueuePointerDown({10, 10});
    h.Step(1);
    EXPECT_EQ(trace, (Trace{"fixed", "update saw press", "routine", "tween"}));
}

TEST_F(WorldTest, AwakeAtOnceStartBeforeFirstUpdateInCreationOrder) {
    Scene& scene = h.world.CreateScene("Root");
    scene.CreateRoot("A").AddComponent<Recorder>(trace, "a");
    scene.CreateRoot("B").AddComponent<Recorder>(trace, "b");
    // No frame has run, so Awake must have been called within AddComponent.
    EXPECT_EQ(trace, (Trace{"a.Awake", "b.Awake"}));
    h.frameDuration = 0.001;  // no fixed step this frame
    h.Step(1);
    // Both Start calls come before either Update, so no component is updated while another one
    // created with it is still waiting to start.
    EXPECT_EQ(trace, (Trace{"a.Awake", "b.Awake", "a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(WorldTest, FixedStepsAreCappedForALongFrame) {
    Scene& scene = h.world.CreateScene("Root");
    scene.CreateRoot("A").AddComponent<Recorder>(trace, "a");
    h.frameDuration = 100;
    h.Step(1);
    const auto fixed = std::count(trace.begin(), trace.end(), "a.Fixed");
    // However long the frame, the number of fixed steps stays bounded. Accepting 16 or 17 leaves
    // open how the summed time rounds at the last step.
    EXPECT_GE(fixed, 16);
    EXPECT_LE(fixed, 17);
}

TEST_F(WorldTest, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
    // With the harness's own policy, Stop, the first failing update would leave Step as a
    // WorldFault and the second frame would never run.
    h.world.faultPolicy = FaultPolicy::LogAndCarryOn;  // the app's
    LogCapture log;
    Scene& scene = h.world.CreateScene("Root");
    // Created before "Next", so its exception comes first and the other component's update has to
    // survive it.
    scene.CreateRoot("Faulty").AddComponent<Recorder>(trace, "f").throwInUpdate = true;
    scene.CreateRoot("Next").AddComponent<Recorder>(trace, "n");
    h.frameDuration = 0.001;
    h.Step(2);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "n.Update"), 2);
    // The faulty component is not switched off after its first exception: it is updated, and
    // fails, in both frames.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "f.Update"), 2);
    EXPECT_TRUE(log.Contains("Faulty (Recorder).Update: update failed"));
}

// Under the policy of tests and tools a fault leaves the frame at once, with the line the app
// would log; one in OnDestroy first lets the destruction finish.
TEST(WorldFaultTest, UnderTheStopPolicyEachKindOfFaultLeavesTheFrameWithItsLine) {
    // Fails only in the step whose name is in where. For "routine" and "wait" no callback matches,
    // so the fault can come only from the coroutine.
    struct Faulty : Component {
        std::string where;
        void Start() override { Fail("Start"); }
        void Update() override { Fail("Update"); }
        void OnDestroy() override { Fail("OnDestroy"); }
        void Fail(const std::string& step) const {
            if (where == step) {
                throw std::runtime_error(step + " failed");
            }
        }
    };
    // Captures nothing, so the coroutine needs nothing from the closure once it is suspended.
    const auto failingRoutine = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    };
    struct Case {
        std::string where;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {"Start", "Exception in F (Faulty).Start: Start failed"},
             {"Update", "Exception in F (Faulty).Update: Update failed"},
             {"OnDestroy", "Exception in F (Faulty).OnDestroy: OnDestroy failed"},
             {"routine", "Exception in a routine of F (Faulty): routine failed"},
             {"wait", "Exception in a wait of F (Faulty): wait failed"},
         }) {
        // A new world for each case, because the fault breaks off the frame half-way and must not
        // affect the next case.
        Harness stopping;
        ASSERT_EQ(stopping.world.faultPolicy, FaultPolicy::Stop);
        Node& node = stopping.world.CreateScene("Root").CreateRoot("F");
        Faulty& faulty = node.AddComponent<Faulty>();
        // Set after AddComponent but before any frame, and so in time for Start, which waits for
        // the first step.
        faulty.where = c.where;
        if (c.where == "routine") {
            faulty.StartRoutine(failingRoutine());
        } else if (c.where == "wait") {
            // The closure is a temporary that is gone after this statement while the routine is
            // still suspended. That works only because it captures nothing; the counter belongs to
            // the predicate, not to this closure.
            faulty.StartRoutine([]() -> Routine {
                // Tested at once inside the routine's first step, then by the loop: the second
                // test is the loop's.
                co_await WaitUntil{[tests = 0]() mutable -> bool {
                    // Throwing at the first test would fail inside the routine's own step. Waiting
                    // for the second puts the exception in the loop's test, which is reported as
                    // "a wait of" and not "a routine of".
                    if (++tests > 1) {
                        throw std::runtime_error("wait failed");
                    }
                    return false;
                }};
            }());
        } else if (c.where == "OnDestroy") {
            // Only requests the destruction; OnDestroy, and with it the exception, comes during
            // the step below.
            node.Destroy();
        }
        try {
            stopping.Step(1);
            // Reached only if the step returned normally, meaning that the fault was swallowed.
            ADD_FAILURE() << c.where << ": the frame went on";
        } catch (const WorldFault& fault) {
            EXPECT_EQ(std::string(fault.what()), c.line);
        }
        if (c.where == "OnDestroy") {
            EXPECT_EQ(stopping.world.Find("F"), nullptr) << "destroyed before the fault left";
        }
    }
}

TEST_F(WorldTest, DestroyDuringUpdateIsDeferredSafeAndHarmlessTwice) {
    Scene& scene = h.world.CreateScene("Root");
    Node& victim = scene.CreateRoot("Victim");
    // The recorder sits on a child, so its single OnDestroy also shows that destruction reaches
    // down the hierarchy.
    victim.CreateChild("Child").AddComponent<Recorder>(trace, "child");
    struct Killer : Component {
        Node* victim;
        void Update() override {
            // Update runs again in later frames, when the victim no longer exists. Clearing the
            // pointer after the first use keeps it from being followed then.
            if (victim) {
                victim->Destroy();
                // The second request in the same frame must have no effect of its own, hence the
                // count of one OnDestroy below.
                victim->Destroy();
                victim = nullptr;
            }
        }
    };
    Node& killerNode = scene.CreateRoot("Killer");
    killerNode.AddComponent<Killer>().victim = &victim;
    // Taken while the component is alive. A Ref turns false once its target is destroyed, where a
    // plain pointer would be left dangling.
    Ref<Recorder> ref = victim.FindChild("Child")->GetComponent<Recorder>();
    h.frameDuration = 0.001;
    h.Step(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "child.OnDestroy"), 1);
    EXPECT_EQ(scene.Find("Victim"), nullptr);
    // Two more frames with the killer still active, to show that nothing left over from the victim
    // gets visited.
    h.Step(2);
}

TEST_F(WorldTest, InactiveNodesAreNotUpdated) {
    Scene& scene = h.world.CreateScene("Root");
    Node& parent = scene.CreateRoot("Parent");
    parent.CreateChild("Child").AddComponent<Recorder>(trace, "c");
    // Only the parent is switched off; the child is skipped because a node counts as active only
    // together with its ancestors.
    parent.SetActive(false);
    h.frameDuration = 0.001;
    h.Step(2);
    // Awake ran on adding the component, while the parent was still active. Start is held back
    // along with Update.
    EXPECT_EQ(trace, Trace{"c.Awake"});
    parent.SetActive(true);
    // Start was postponed, not lost: it runs in the first active frame, just before that frame's
    // Update.
    h.Step(1);
    EXPECT_EQ(trace, (Trace{"c.Awake", "c.Start", "c.Update"}));
}

TEST_F(WorldTest, ScenesLoadAndUnloadOnALaterFrame) {
    // Registering only stores the builder; it runs when the scene is loaded.
    h.world.RegisterScene("Menu", [&](Scene& s) { s.CreateRoot("Logo").AddComponent<Recorder>(trace, "logo"); });
    h.world.CreateScene("Root");
    auto load = h.world.LoadSceneAsync("Menu");
    // Both the flag and the missing node show that the call merely queued the load; the next step
    // carries it out.
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(h.world.Find("Logo"), nullptr);
    h.Step(1);
    EXPECT_TRUE(load->isDone);
    ASSERT_NE(h.world.Find("Logo"), nullptr);
    auto unload = h.world.UnloadSceneAsync("Menu");
    h.Step(1);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(h.world.Find("Logo"), nullptr);
    EXPECT_EQ(h.world.GetScene("Menu"), nullptr);
    // Unloading takes the ordinary way of destruction, with OnDestroy, and does not simply drop
    // the nodes.
    EXPECT_NE(std::find(trace.begin(), trace.end(), "logo.OnDestroy"), trace.end());
    // An unregistered name is refused in the call itself, not on a later frame.
    EXPECT_THROW(h.world.LoadSceneAsync("Nowhere"), std::invalid_argument);
}

TEST_F(WorldTest, MissingServiceNamesItself) {
    // A node with this name but without a Recorder sets up the second failure: the node is found,
    // the component is not.
    h.world.CreateScene("Root").CreateRoot("GameEngine");
    // Written as try and catch instead of EXPECT_THROW because the message has to be examined for
    // the quoted name.
    try {
        GetService<Recorder>("StatsSender");
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("\"StatsSender\""), std::string::npos);
    }
    EXPECT_THROW(GetService<Recorder>("GameEngine"), std::logic_error);
    // The lookup for optional services answers null where GetService throws.
    EXPECT_EQ(FindService<Recorder>("StatsSender"), nullptr);
}

TEST_F(WorldTest, ScriptedPointerLandsOnWorldPoints) {
    h.platform.SetScreen(400, 800);
    // A half height of 4 shows 8 units over 800 pixels, 100 pixels per unit, and so 2 units to
    // either side of the centre. The point (1.5, -2) is therefore on the screen.
    h.world.camera().halfHeight = 4;
    h.Step(1);
    h.PressAt({1.5f, -2});
    h.Step(1);
    ASSERT_TRUE(h.world.input().PointerPressed());
    // Converts the pointer's pixels back to world units; getting the scripted point again shows
    // that both directions agree.
    Vec2 p = h.world.camera().ScreenToWorld(h.world.input().PointerPosition());
    EXPECT_NEAR(p.x, 1.5f, 1e-4);
    EXPECT_NEAR(p.y, -2, 1e-4);
    h.MoveTo({0, 0});
    h.Step(1);
    // Pressed holds for the one frame in which the pointer went down, while held goes on until the
    // release.
    EXPECT_FALSE(h.world.input().PointerPressed());
    EXPECT_TRUE(h.world.input().PointerHeld());
    h.ReleaseAt({0, 0});
    h.PressBack();
    h.Step(1);
    EXPECT_TRUE(h.world.input().PointerReleased());
    EXPECT_TRUE(h.world.input().BackPressed());
    h.Step(1);
    EXPECT_FALSE(h.world.input().BackPressed());
    // No release of the back key was scripted, so it stays held after its pressed frame has
    // passed.
    EXPECT_TRUE(h.world.input().BackHeld());
}

TEST_F(WorldTest, AnchoredRectanglesFollowTheirParents) {
    h.platform.SetScreen(1080, 1920);
    h.Step(1);
    Scene& scene = h.world.CreateScene("Root");
    Node& canvasNode = scene.CreateRoot("Canvas");
    canvasNode.AddComponent<Canvas>();
    Node& panelNode = canvasNode.CreateChild("Panel");
    auto& panel = panelNode.AddComponent<RectTransform>();
    // The anchors span the full width and the lower half of the canvas, 1080 by 960. The size
    // delta takes 100 off the width, 50 on each side, which leaves x = 50 and width 980.
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 0.5f};
    panel.sizeDelta = {-100, 0};
    auto& button = panelNode.CreateChild("Button").AddComponent<RectTransform>();
    // Equal anchors pin the button to one point, the panel's upper right corner at (1030, 960).
    button.anchorMin = button.anchorMax = {1, 1};
    button.pivot = {1, 1};
    button.sizeDelta = {200, 100};
    button.anchoredPosition = {-10, -10};
    EXPECT_EQ(panel.CanvasRect(), (Rect{50, 0, 980, 960}));
    // The pivot puts the button's own upper right corner 10 units in from that point, at (1020,
    // 950). Subtracting its size of 200 by 100 gives a lower left corner of (820, 850).
    EXPECT_EQ(button.CanvasRect(), (Rect{50 + 980 - 10 - 200, 960 - 10 - 100, 200, 100}));
}

}  // namespace

namespace {

TEST(SceneBuilder, AwakeRunsAfterTheWholeSceneIsLinked) {
    Harness h;
    struct Linked : Component {
        Node* partner = nullptr;
        bool sawPartner = false;
        // Stores what Awake could see at that moment, since the pointer is set later in either
        // case or not at all.
        void Awake() override { sawPartner = partner != nullptr; }
    };
    Linked* linked = nullptr;
    h.world.RegisterScene("Game", [&](Scene& s) {
        linked = &s.CreateRoot("A").AddComponent<Linked>();
        // Assigned after AddComponent has returned. Awake can see it only because, inside a
        // builder, it is held back until the builder has finished.
        linked->partner = &s.CreateRoot("B");
    });
    // Runs the registered builder straight away, so linked is set by the next line without a step.
    h.world.CreateScene("Game");
    EXPECT_TRUE(linked->sawPartner);
    // Outside a builder, Awake runs at once.
    Linked& direct = h.world.GetScene("Game")->CreateRoot("C").AddComponent<Linked>();
    // Here Awake had already run when AddComponent returned, with partner still null.
    EXPECT_FALSE(direct.sawPartner);
}

}  // namespace
