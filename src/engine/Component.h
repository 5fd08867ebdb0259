// The base of every scene component: created, started before its first update, updated every
// frame and at the fixed rate, destroyed with its node. Routines it starts die with it.
#pragma once

#include <string>

#include "engine/Routine.h"

namespace kolbrisk::engine {

class Node;
class World;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // When the component is added to its node.
    virtual void Awake() {}
    // Before its first update (or fixed update), on the first frame it is active.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    // When its node is destroyed, before the memory goes.
    virtual void OnDestroy() {}

    Node& node() const { return *_node; }
    World& world() const;

    bool enabled = true;
    // Enabled, on a node that is active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; its first step runs at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // "node name (Type)", for diagnostics.
    std::string DebugName() const;

protected:
    Component() = default;

private:
    friend class Node;
    friend class World;
    Node* _node = nullptr;
    bool _started = false;
    // Whether the class overrides the per-frame steps; the loop skips the others cheaply.
    bool _updates = true;
    bool _fixedUpdates = true;
    bool _starts = true;
};

}  // namespace kolbrisk::engine
