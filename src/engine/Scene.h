// A named set of root nodes, made by a builder function: the scene data of the game lives in
// those builders (src/scenes/), with every setting in one place.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kolbrisk::engine {

class Component;
class Node;
class World;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    Node& CreateRoot(std::string nodeName);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
    // A node of this scene with this name (roots first, then depth first), or null.
    Node* Find(std::string_view nodeName) const;

private:
    friend class World;
    friend class Node;
    World& _world;
    std::string _name;
    std::vector<std::unique_ptr<Node>> _roots;
    // In creation order: components that update, that update at the fixed rate, and that have
    // not started yet. The loop walks only these, so plain view components cost nothing.
    std::vector<Component*> _updaters;
    std::vector<Component*> _fixedUpdaters;
    std::vector<Component*> _unstarted;
    bool _unloading = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// The progress of an asynchronous scene load or unload.
struct SceneOperation {
    bool isDone = false;
};

}  // namespace kolbrisk::engine
