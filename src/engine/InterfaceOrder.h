// The order in which interface items are drawn, shared by the renderer and the pointer routing
// so that what is seen on top is what receives the touch: canvases by sorting order, then by
// hierarchy; within a canvas, parents before children, siblings in order.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace kolbrisk::engine {

class Canvas;
class World;

// The active canvases of the loaded scenes, in drawing order (reuses `out`'s storage).
void CollectCanvases(const World& world, std::vector<const Canvas*>& out);

bool HasCanvas(const Node& node);

// Calls `visit(node)` for `node` and each of its descendants in drawing order, leaving out every
// inactive or destroyed node with its subtree. With `canvasRoot` set, also leaves out the
// subtrees of canvases nested below it, which draw on their own.
template <class F>
void ForEachActiveNode(const Node& node, F&& visit, const Node* canvasRoot = nullptr) {
    if (!node.ActiveSelf() || node.IsDestroyed()) {
        return;
    }
    if (canvasRoot && &node != canvasRoot && HasCanvas(node)) {
        return;
    }
    visit(node);
    for (const auto& child : node.Children()) {
        ForEachActiveNode(*child, visit, canvasRoot);
    }
}

// The nodes of the canvas on `canvasNode`, in drawing order.
template <class F>
void ForEachCanvasNode(const Node& canvasNode, F&& visit) {
    ForEachActiveNode(canvasNode, visit, &canvasNode);
}

}  // namespace kolbrisk::engine
