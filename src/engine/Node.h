// A scene object: a name, an active flag, a transform, components and child nodes. Nodes are
// owned by their parent (roots by their scene); destroying one takes effect at the end of the
// frame, but it counts as gone at once for every Ref to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kolbrisk::engine {

class Scene;
class World;

class Node {
public:
    Node(World& world, Scene& scene, Node* parent, std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees about the view axis

    bool ActiveSelf() const { return _active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { _active = active; }

    Node* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return _children; }
    Node& CreateChild(std::string childName);
    // The first child with this name, or null; a path "a/b" descends.
    Node* FindChild(std::string_view path) const;
    // This node or a descendant with this name, depth first, or null.
    Node* FindInTree(std::string_view nodeName);

    Scene& scene() const { return *_scene; }
    World& world() const { return *_world; }

    // Position, scale and point conversion between local and world space (no rotation).
    Vec3 WorldPosition() const;
    Vec3 WorldScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    void SetWorldPosition(Vec3 world);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Destroys this node, its components and children at the end of the frame. Harmless twice.
    void Destroy();
    bool IsDestroyed() const { return !*_alive; }
    const std::shared_ptr<bool>& AliveFlag() const { return _alive; }

private:
    friend class World;
    friend class Scene;
    void Register(Component& component);
    void AwakeOrDefer(Component& component);
    void MarkDestroyed();

    World* _world;
    Scene* _scene;
    Node* _parent;
    bool _active = true;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<Node>> _children;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    ref._node = this;
    ref._updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    ref._fixedUpdates = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    ref._starts = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    _components.push_back(std::move(component));
    Register(ref);
    AwakeOrDefer(ref);
    return ref;
}

template <class T>
T* Node::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
T* Node::GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) {
        return own;
    }
    for (const auto& child : _children) {
        if (T* found = child->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

// A non-owning reference to a component that tests as empty once its node is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component)  // NOLINT: a Ref stands in for a pointer
        : _ptr(component), _alive(component ? component->node().AliveFlag() : nullptr) {}

    T* get() const { return _alive && *_alive ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace kolbrisk::engine
