// App-wide services are components on named root nodes; a service class reaches its instance
// with `static T& Get() { return GetService<T>("Name"); }`.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/World.h"

namespace kolbrisk::engine {

// The component T on the node `name` of the loaded scenes; a missing one is a programming error.
template <class T>
T& GetService(std::string_view name) {
    Node* node = World::Current().Find(name);
    if (!node) {
        throw std::logic_error("Missing service \"" + std::string(name) + "\"");
    }
    T* service = node->GetComponent<T>();
    if (!service) {
        throw std::logic_error("Service node \"" + std::string(name) +
                               "\" has no component of the expected type");
    }
    return *service;
}

// Whether the service node exists, for parts that work without it (headless tools).
template <class T>
T* FindService(std::string_view name) {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    Node* node = World::Current().Find(name);
    return node ? node->GetComponent<T>() : nullptr;
}

}  // namespace kolbrisk::engine
