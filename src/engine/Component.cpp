/*
 * Reaches the world, the routine scheduler and the active state through `_node`; only DebugName
 * checks that pointer for null, so the other calls belong after the component is attached to its
 * node.
 */
#include "engine/Component.h"

#include <typeinfo>
#include <cxxabi.h>  // demangles the type name for diagnostics

#include "engine/Node.h"
#include "engine/World.h"

namespace kolbrisk::engine {

World& Component::world() const { return _node->world(); }

bool Component::IsActiveAndEnabled() const {
    return enabled && !_node->IsDestroyed() && _node->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().routines().Start(this, std::move(routine));
}

void Component::StopAllRoutines() { world().routines().StopOwnedBy(this); }

std::string Component::DebugName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The demangled name comes from malloc, hence the free below; on failure the pointer is null,
    // which free accepts, and the mangled name stands in.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string type = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const auto colon = type.rfind("::");
    if (colon != std::string::npos) {
        type = type.substr(colon + 2);
    }
    return (_node ? _node->name : std::string("?")) + " (" + type + ")";
}

}  // namespace kolbrisk::engine
