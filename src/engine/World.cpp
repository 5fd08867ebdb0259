/*
 * Runs one world per thread, from building scenes to freeing nodes. Step drives each frame in a
 * fixed order: scene requests, input, starts, fixed and per-frame updates, routines, tweens,
 * audio, drawing and finally destruction. Scene loads and unloads and node destruction are queued
 * and carried out at set points, so component code does not pull objects from under a running
 * pass. Exceptions from the guarded component steps become one log line or a WorldFault, depending
 * on faultPolicy.
 */
#include "engine/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Platform.h"

namespace kolbrisk::engine {

namespace {
// The world of this thread: services, waits and tweens find it here. Each thread may run a world
// of its own, so several games play at once in one process.
thread_local World* g_current = nullptr;
}

World::World(Platform& platform, Storage& storage, Prefs& prefs)
    : _platform(platform), _storage(storage), _prefs(prefs) {
    // Checked before g_current is set. A throwing constructor runs no destructor, so the existing
    // world stays current.
    if (g_current) {
        throw std::logic_error("Only one world may exist at a time on a thread");
    }
    g_current = this;
    // Set here as well as in Step, so scenes built before the first frame see the real screen
    // size.
    _camera.screenWidth = platform.ScreenWidth();
    _camera.screenHeight = platform.ScreenHeight();
}

World::~World() {
    // Makes GuardDestroy log failures instead of keeping them for FlushDestroyed to throw, which
    // would escape this destructor.
    _endingWorld = true;
    // Components may reach the world from their destructors and OnDestroy; keep it current
    // until every scene is gone.
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) {
        for (const auto& root : (*it)->_roots) {
            root->MarkDestroyed();
            _pendingDestroy.push_back(root.get());
        }
    }
    FlushDestroyed();
    _scenes.clear();
    g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        throw std::logic_error("No world exists");
    }
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

// A name without a builder gives an empty scene. Builders may create further scenes;
// _buildingScene counts that nesting, and Awake waits until the outermost builder has returned, so
// it sees the finished trees.
Scene& World::CreateScene(std::string_view name) {
    _scenes.push_back(std::make_unique<Scene>(*this, std::string(name)));
    Scene& scene = *_scenes.back();
    if (auto it = _builders.find(name); it != _builders.end()) {
        ++_buildingScene;
        try {
            it->second(scene);
        } catch (...) {
            --_buildingScene;
            throw;
        }
        --_buildingScene;
        if (_buildingScene == 0) {
            std::vector<Component*> waking;
            // Swapped out, so components added while these wake do not disturb the loop.
            waking.swap(_pendingAwake);
            for (Component* component : waking) {
                component->Awake();
            }
        }
    }
    return scene;
}

std::shared_ptr<SceneOperation> World::LoadSceneAsync(std::string_view name) {
    // Refused here, so the caller gets the exception rather than a later Step.
    if (!_builders.contains(name)) {
        throw std::invalid_argument("Unknown scene: " + std::string(name));
    }
    auto op = std::make_shared<SceneOperation>();
    _pendingOperations.push_back({true, std::string(name), op});
    return op;
}

std::shared_ptr<SceneOperation> World::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneOperation>();
    _pendingOperations.push_back({false, std::string(name), op});
    return op;
}

Scene* World::GetScene(std::string_view name) const {
    for (const auto& scene : _scenes) {
        // Skipping scenes on their way out lets a name be unloaded and loaded again in one frame:
        // the lookup then finds the new scene, not the old.
        if (scene->Name() == name && !scene->_unloading) {
            return scene.get();
        }
    }
    return nullptr;
}

Node* World::Find(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->_unloading) {
            continue;
        }
        if (Node* found = scene->Find(name)) {
            return found;
        }
    }
    return nullptr;
}

void World::ScheduleDestroy(Node& node) {
    _pendingDestroy.push_back(&node);
}

void World::RunSceneOperations() {
    std::vector<PendingOperation> operations;
    // Requests made by builders or Awake during this pass go into the emptied list and wait for
    // the next frame.
    operations.swap(_pendingOperations);
    for (PendingOperation& op : operations) {
        if (op.load) {
            CreateScene(op.scene);
            op.operation->isDone = true;
            continue;
        }
        Scene* scene = GetScene(op.scene);
        if (!scene) {
            // Unloading a scene that does not exist counts as done, so nobody waits on it for
            // ever.
            op.operation->isDone = true;
            continue;
        }
        scene->_unloading = true;
        for (const auto& root : scene->_roots) {
            root->Destroy();
        }
        // Reported done by FlushDestroyed, once the nodes and the scene are gone.
        _unloadsFinishing.push_back(op.operation);
    }
}

void World::Fault(const std::string& line) {
    if (faultPolicy == FaultPolicy::Stop) {
        throw WorldFault(line);
    }
    Log(line);
}

namespace {
// Must be called from inside a catch block: the bare throw raises the current exception again to
// learn its type, and without one it would end the program.
std::string FaultLine(const Component& component, const char* step) {
    try {
        throw;
    } catch (const std::exception& e) {
        return "Exception in " + component.DebugName() + "." + step + ": " + e.what();
    } catch (...) {
        return "Exception in " + component.DebugName() + "." + step;
    }
}
}  // namespace

void World::Guard(Component& component, const char* step, void (Component::*method)()) {
    try {
        (component.*method)();
    } catch (const WorldFault&) {
        throw;  // described where it happened, deeper in this step
    } catch (...) {
        Fault(FaultLine(component, step));
    }
}

void World::GuardDestroy(Component& component) {
    try {
        component.OnDestroy();
    } catch (...) {
        // Only the first failure is kept under the Stop policy. Throwing at once would leave the
        // batch half destroyed, so FlushDestroyed throws it at the end.
        std::string line = FaultLine(component, "OnDestroy");
        if (faultPolicy == FaultPolicy::LogAndCarryOn || _endingWorld) {
            Log(line);
        } else if (!_destroyFault) {
            _destroyFault = std::move(line);
        }
    }
}

// Runs `call` for every started, active component of a list, scene by scene in creation order.
// Components created during the pass wait for the next frame.
template <class F>
void World::ForEachActive(std::vector<Component*> Scene::*list, F&& call) {
    // Both counts are fixed up front, and access is by index because a call may create scenes or
    // components and so reallocate these vectors.
    const size_t sceneCount = _scenes.size();
    for (size_t s = 0; s < sceneCount; ++s) {
        Scene& scene = *_scenes[s];
        const std::vector<Component*>& components = scene.*list;
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components[i];
            if (c && c->_started && c->IsActiveAndEnabled()) {
                call(*c);
            }
        }
    }
}

// Starts the components that became active; inactive ones wait in the list.
void World::StartPending() {
    const size_t sceneCount = _scenes.size();
    for (size_t s = 0; s < sceneCount; ++s) {
        Scene& scene = *_scenes[s];
        const size_t count = scene._unstarted.size();
        bool startedAny = false;
        for (size_t i = 0; i < count; ++i) {
            Component* c = scene._unstarted[i];
            if (c && !c->_started && c->IsActiveAndEnabled()) {
                // Set before the call, so a Start that throws is not tried again; under the
                // logging policy the component still gets its updates.
                c->_started = true;
                startedAny = true;
                Guard(*c, "Start", &Component::Start);
            }
        }
        if (startedAny) {
            std::erase_if(scene._unstarted, [](Component* c) { return c && c->_started; });
        }
    }
}

// Time and screen size are set first so the whole frame agrees on them. Scene requests come before
// StartPending, so a newly loaded scene starts and updates in the same frame.
void World::Step(double dt, double realDt) {
    _time.frameCount += 1;
    _time.deltaTime = dt;
    _time.time += dt;
    _time.realtimeSinceStartup += realDt;
    _camera.screenWidth = _platform.ScreenWidth();
    _camera.screenHeight = _platform.ScreenHeight();

    RunSceneOperations();
    _input.BeginFrame();
    if (http) {
        http->Step();  // finished transfers are seen by this frame's components
    }
    StartPending();
    _interfaceInput.Step();

    // Whole steps of 0.02 are taken and the rest carried over: from empty, a frame of 0.05 runs
    // two and leaves 0.01, and the next 0.05 runs three. A 2 second stall is cut to a third of a
    // second, 16 steps. The 1e-9 lets a remainder just short of a step through rounding still
    // count.
    _fixedAccumulator += std::min(dt, Time::MAXIMUM_DELTA_TIME);
    while (_fixedAccumulator + 1e-9 >= Time::FIXED_DELTA_TIME) {
        _fixedAccumulator -= Time::FIXED_DELTA_TIME;
        _time.fixedTime += Time::FIXED_DELTA_TIME;
        ForEachActive(&Scene::_fixedUpdaters,
                      [this](Component& c) { Guard(c, "FixedUpdate", &Component::FixedUpdate); });
    }
    ForEachActive(&Scene::_updaters,
                  [this](Component& c) { Guard(c, "Update", &Component::Update); });
    _routines.Step();
    // After updates and routines, so a tween they create already moves in this frame and is drawn
    // that way. It gets the full dt, without the cap on fixed steps.
    _tweens.Step(dt);
    _audio.AdvanceWithoutDevice(dt);
    if (renderer) {
        renderer->Draw(*this);
    }
    // Last, so nodes destroyed during the frame stay in memory until its other steps are done.
    FlushDestroyed();
}

// Children go before their parent's components. Nothing is freed yet: this runs OnDestroy, stops
// routines and notes the pointers for ForgetDying. Tweens are killed last, which also catches any
// that OnDestroy started on this node.
void World::DestroyNow(Node& node) {
    for (const auto& child : node._children) {
        DestroyNow(*child);
    }
    for (const auto& component : node._components) {
        GuardDestroy(*component);
        _routines.StopOwnedBy(component.get());
        _dying.push_back(component.get());
    }
    _tweens.KillTweensOf(&node);
}

// Takes the components about to be freed out of the scenes' lists, in one pass per list.
void World::ForgetDying() {
    if (_dying.empty()) {
        return;
    }
    // Sorted for the binary search. The pointers are only compared, and this has to run before
    // ReleaseTops frees the components, or the lists would hold dangling entries.
    std::sort(_dying.begin(), _dying.end());
    const auto dying = [this](Component* c) {
        return std::binary_search(_dying.begin(), _dying.end(), c);
    };
    for (const auto& scene : _scenes) {
        std::erase_if(scene->_updaters, dying);
        std::erase_if(scene->_fixedUpdaters, dying);
        std::erase_if(scene->_unstarted, dying);
    }
    _dying.clear();
}

// Frees the batch's top nodes, one pass over each list of siblings that holds any of them.
void World::ReleaseTops() {
    _destroySorted.assign(_destroyTops.begin(), _destroyTops.end());
    std::sort(_destroySorted.begin(), _destroySorted.end());
    const auto top = [this](const std::unique_ptr<Node>& owned) {
        return std::binary_search(_destroySorted.begin(), _destroySorted.end(), owned.get());
    };
    // The sibling lists are gathered before anything is erased, because finding them reads the
    // nodes about to be freed. Ten nodes under one parent then cost a single pass over its
    // children.
    _destroyLists.clear();
    for (Node* n : _destroyTops) {
        auto& siblings = n->_parent ? n->_parent->_children : n->_scene->_roots;
        if (std::find(_destroyLists.begin(), _destroyLists.end(), &siblings) ==
            _destroyLists.end()) {
            _destroyLists.push_back(&siblings);
        }
    }
    for (std::vector<std::unique_ptr<Node>>* siblings : _destroyLists) {
        std::erase_if(*siblings, top);
    }
}

void World::FlushDestroyed() {
    // Repeats because an OnDestroy may schedule more nodes, which form the next batch.
    while (!_pendingDestroy.empty()) {
        // Scratch lists kept between frames: a frame that destroys tiles allocates nothing here.
        _destroyBatch.clear();
        _destroyBatch.swap(_pendingDestroy);
        // Only the top-most nodes of the batch: their subtrees go with them. A node whose
        // parent is marked destroyed is in such a subtree.
        _destroyTops.clear();
        for (Node* n : _destroyBatch) {
            const bool covered = n->_parent && n->_parent->IsDestroyed();
            // If a parent and its child are both scheduled, only the parent is kept. The search
            // drops a node scheduled twice, whose OnDestroy would otherwise run twice.
            if (!covered &&
                std::find(_destroyTops.begin(), _destroyTops.end(), n) == _destroyTops.end()) {
                _destroyTops.push_back(n);
            }
        }
        // The whole batch gets its OnDestroy before any of it is freed, so these calls can still
        // reach one another's nodes.
        for (Node* n : _destroyTops) {
            DestroyNow(*n);
        }
        ForgetDying();
        ReleaseTops();
    }
    // Scenes go once their nodes are released, and only then do the unload operations report done.
    std::erase_if(_scenes, [](const auto& scene) { return scene->_unloading; });
    for (const auto& op : _unloadsFinishing) {
        op->isDone = true;
    }
    _unloadsFinishing.clear();
    if (_destroyFault) {
        const std::string line = std::move(*_destroyFault);
        // Cleared before throwing, so the same fault is not raised again next frame. By now the
        // lists are consistent and the unloads reported.
        _destroyFault.reset();
        throw WorldFault(line);
    }
}

}  // namespace kolbrisk::engine
