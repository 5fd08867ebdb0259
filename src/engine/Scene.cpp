/*
 * Keeps a scene's root nodes alive through owning pointers and looks nodes up by name, so
 * references from CreateRoot last only while their root stays listed.
 */
#include "engine/Scene.h"

#include "engine/Node.h"

namespace kolbrisk::engine {

Scene::Scene(World& world, std::string name) : _world(world), _name(std::move(name)) {}

Scene::~Scene() = default;

Node& Scene::CreateRoot(std::string nodeName) {
    _roots.push_back(std::make_unique<Node>(_world, *this, nullptr, std::move(nodeName)));
    return *_roots.back();
}

Node* Scene::Find(std::string_view nodeName) const {
    for (const auto& root : _roots) {
        if (!root->IsDestroyed() && root->name == nodeName) {
            return root.get();
        }
    }
    // Runs second so that a root wins over a same-named node nested under an earlier root.
    for (const auto& root : _roots) {
        if (Node* found = root->FindInTree(nodeName)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace kolbrisk::engine
