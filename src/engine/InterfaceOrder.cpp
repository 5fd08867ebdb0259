// Canvas collection for drawing and pointer routing.
#include "engine/InterfaceOrder.h"

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace kolbrisk::engine {

bool HasCanvas(const Node& node) {
    return node.GetComponent<Canvas>() != nullptr;
}

void CollectCanvases(const World& world, std::vector<const Canvas*>& out) {
    out.clear();
    for (const auto& scene : world.Scenes()) {
        for (const auto& root : scene->Roots()) {
            ForEachActiveNode(*root, [&out](const Node& node) {
                for (const auto& component : node.Components()) {
                    if (auto* canvas = dynamic_cast<const Canvas*>(component.get());
                        canvas && canvas->enabled) {
                        out.push_back(canvas);
                    }
                }
            });
        }
    }
    // Stable: canvases of equal sorting order keep their hierarchy order. The vector is small
    // and sorted in place, so no buffer is needed.
    for (size_t i = 1; i < out.size(); ++i) {
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) {
            std::swap(out[j - 1], out[j]);
        }
    }
}

}  // namespace kolbrisk::engine
