// The running game: loaded scenes, the clock, input, camera, routines and tweens, and the
// services of the device. `Step` runs one frame; the app calls it with the real frame time,
// tests and tools with a stepped one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/Camera.h"
#include "engine/Fault.h"
#include "engine/Input.h"
#include "engine/InterfaceInput.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {

class Http;
class Node;
class Platform;
class Prefs;
class Storage;

// Draws a world; the headless build has none, the SDL backend draws the scene.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Reads the scene; may not change the game state.
    virtual void Draw(const World& world) = 0;
};

class World {
public:
    World(Platform& platform, Storage& storage, Prefs& prefs);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the calling thread; one exists at a time on each thread.
    static World& Current();
    static bool HasCurrent();

    Platform& platform() const { return _platform; }
    Storage& storage() const { return _storage; }
    Prefs& prefs() const { return _prefs; }
    // Online access, when the program has it (null otherwise).
    Http* http = nullptr;
    Renderer* renderer = nullptr;
    // How a fault caught in the loop is handled; the app logs and plays on.
    FaultPolicy faultPolicy = FaultPolicy::LogAndCarryOn;
    // Logs the line of a caught fault, or throws it as a WorldFault, by the policy.
    void Fault(const std::string& line);

    const Time& time() const { return _time; }
    Input& input() { return _input; }
    const Input& input() const { return _input; }
    // Routes the pointer to buttons and sliders each frame, before the updates.
    InterfaceInput& interfaceInput() { return _interfaceInput; }
    const InterfaceInput& interfaceInput() const { return _interfaceInput; }
    // The mixer of every audio source. With no device pulling from it, each frame advances its
    // clock by the frame's game time.
    AudioMixer& audio() { return _audio; }
    Camera& camera() { return _camera; }
    const Camera& camera() const { return _camera; }
    TweenManager& tweens() { return _tweens; }
    RoutineRunner& routines() { return _routines; }

    // Scenes: a builder per name; the first scene is made at once and lives for the whole run.
    // Components added by a builder are woken (Awake) once the builder has linked them all.
    void RegisterScene(std::string name, SceneBuilder builder);
    Scene& CreateScene(std::string_view name);
    // Loads on a later frame, added to the loaded scenes; throws "Unknown scene" for a name
    // without a builder.
    std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view name);
    // Destroys the scene's nodes on a later frame.
    std::shared_ptr<SceneOperation> UnloadSceneAsync(std::string_view name);
    Scene* GetScene(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }

    // A node with this name in the loaded scenes (roots first, then depth first), or null.
    Node* Find(std::string_view name) const;

    // One frame: input (and its routing to the interface), fixed steps, updates, routines,
    // tweens, the silent audio clock, drawing, then destruction.
    void Step(double dt, double realDt);
    void Step(double dt) { Step(dt, dt); }

private:
    friend class Node;
    void ScheduleDestroy(Node& node);
    void RunSceneOperations();
    void StartPending();
    template <class F>
    void ForEachActive(std::vector<Component*> Scene::*list, F&& call);
    void Guard(Component& component, const char* step, void (Component::*method)());
    void GuardDestroy(Component& component);
    void FlushDestroyed();
    void ForgetDying();
    void ReleaseTops();
    void DestroyNow(Node& node);

    Platform& _platform;
    Storage& _storage;
    Prefs& _prefs;
    Time _time;
    Input _input;
    InterfaceInput _interfaceInput{*this};
    Camera _camera;
    // Before the scenes: sources give their voices back when they go.
    AudioMixer _audio;
    RoutineRunner _routines{*this};
    TweenManager _tweens;
    double _fixedAccumulator = 0;
    std::map<std::string, SceneBuilder, std::less<>> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    struct PendingOperation {
        bool load;
        std::string scene;
        std::shared_ptr<SceneOperation> operation;
    };
    std::vector<PendingOperation> _pendingOperations;
    std::vector<std::shared_ptr<SceneOperation>> _unloadsFinishing;
    std::vector<Node*> _pendingDestroy;
    std::vector<Component*> _dying;
    std::vector<Node*> _destroyBatch;
    std::vector<Node*> _destroyTops;
    std::vector<Node*> _destroySorted;
    std::vector<std::vector<std::unique_ptr<Node>>*> _destroyLists;
    // While a builder runs, Awake waits until the whole scene exists and is linked.
    int _buildingScene = 0;
    std::vector<Component*> _pendingAwake;
    // A fault in OnDestroy waits for the destruction to finish before it is thrown, so no node
    // is left half destroyed; during the world's own end it is only logged.
    std::optional<std::string> _destroyFault;
    bool _endingWorld = false;
};

}  // namespace kolbrisk::engine
