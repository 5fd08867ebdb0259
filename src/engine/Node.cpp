/*
 * Keeps a tree of nodes that own their children, finds nodes by name, and converts points by scale
 * and offset, with no rotation. Transforms are worked out through the parent links on each call,
 * so a moved parent counts at once. Components are entered in the scene's lists here, and
 * destruction marks a subtree first and leaves the rest to the world.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/World.h"

namespace kolbrisk::engine {

Node::Node(World& world, Scene& scene, Node* parent, std::string nodeName)
    : name(std::move(nodeName)), _world(&world), _scene(&scene), _parent(parent) {}

Node::~Node() = default;

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_active) {
            return false;
        }
    }
    return true;
}

Node& Node::CreateChild(std::string childName) {
    // The vector holds pointers, so references to earlier children stay valid when it grows.
    _children.push_back(std::make_unique<Node>(*_world, *_scene, this, std::move(childName)));
    return *_children.back();
}

Node* Node::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : _children) {
        if (!child->IsDestroyed() && child->name == first) {
            // The first live child with the name decides: for "panel/ok", a second "panel" is not
            // tried when the first has no "ok".
            return slash == std::string_view::npos ? child.get()
                                                   : child->FindChild(path.substr(slash + 1));
        }
    }
    return nullptr;
}

Node* Node::FindInTree(std::string_view nodeName) {
    // A destroyed node hides its whole subtree from the search.
    if (IsDestroyed()) {
        return nullptr;
    }
    if (name == nodeName) {
        return this;
    }
    for (const auto& child : _children) {
        if (Node* found = child->FindInTree(nodeName)) {
            return found;
        }
    }
    return nullptr;
}

Vec3 Node::WorldScale() const {
    Vec3 scale = localScale;
    for (const Node* p = _parent; p; p = p->_parent) {
        scale = scale * p->localScale;
    }
    return scale;
}

Vec3 Node::TransformPoint(Vec3 local) const {
    // Scale comes before offset at each level: x 2 with scale 3 and position 1 gives 7, and a
    // parent with scale 2 at 10 makes it 24.
    Vec3 point = local * localScale + localPosition;
    for (const Node* p = _parent; p; p = p->_parent) {
        point = point * p->localScale + p->localPosition;
    }
    return point;
}

Vec3 Node::WorldPosition() const {
    return _parent ? _parent->TransformPoint(localPosition) : localPosition;
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first: 24 becomes 7, then 2. An axis with zero scale cannot be
    // undone and gives 0.
    Vec3 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = p - localPosition;
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    return {safeDiv(p.x, localScale.x), safeDiv(p.y, localScale.y), safeDiv(p.z, localScale.z)};
}

void Node::SetWorldPosition(Vec3 world) {
    localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

void Node::Register(Component& component) {
    if (component._updates) {
        _scene->_updaters.push_back(&component);
    }
    if (component._fixedUpdates) {
        _scene->_fixedUpdaters.push_back(&component);
    }
    if (component._starts || component._updates || component._fixedUpdates) {
        _scene->_unstarted.push_back(&component);
    } else {
        component._started = true;  // nothing to start, nothing to wait for
    }
}

void Node::AwakeOrDefer(Component& component) {
    // While a scene is being built, Awake waits in the world's list; otherwise it runs within this
    // call.
    if (_world->_buildingScene > 0) {
        _world->_pendingAwake.push_back(&component);
    } else {
        component.Awake();
    }
}

void Node::Destroy() {
    // A repeated call does nothing, so a node is not scheduled twice.
    if (IsDestroyed()) {
        return;
    }
    MarkDestroyed();
    _world->ScheduleDestroy(*this);
}

void Node::MarkDestroyed() {
    *_alive = false;
    // Descendants are marked too, but only the node given to Destroy is scheduled.
    for (const auto& child : _children) {
        child->MarkDestroyed();
    }
}

}  // namespace kolbrisk::engine
