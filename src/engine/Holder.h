// A component that owns one plain object, so a scene can hold the plain parts of the game (a
// match finder, a designator) beside its components and link them by pointer.
#pragma once

#include <utility>

#include "engine/Component.h"

namespace kolbrisk::engine {

template <class T>
class Holder : public Component {
public:
    template <class... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
};

}  // namespace kolbrisk::engine
