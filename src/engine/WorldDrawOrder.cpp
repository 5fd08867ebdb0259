// Sorting keys for the world's items: an item outside any group is its own group, so one
// comparison orders groups and loose items alike.
#include "engine/WorldDrawOrder.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SortingGroup.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace kolbrisk::engine {

namespace {

using Key = WorldDrawOrder::Key;
using Entry = WorldDrawOrder::Entry;

// Index is the final tie-break. Collector gives out each index once, so two different items never
// compare equal and std::sort, which is not stable, still yields the same order every frame.
bool Before(const Key& a, const Key& b) {
    if (a.sortingOrder != b.sortingOrder) {
        return a.sortingOrder < b.sortingOrder;
    }
    if (a.z != b.z) {
        return a.z > b.z;  // far first
    }
    return a.index < b.index;
}

class Collector {
public:
    explicit Collector(std::vector<Entry>& entries) : _entries(entries) {}

    // Depth-first walk in which a parent takes its indices before its children, so on equal order
    // and z a child is drawn over its parent. An inactive or destroyed node ends the walk for its
    // whole subtree. Once a group is set it is passed down unchanged, so a SortingGroup nested
    // inside another has no effect.
    void Visit(const Node& node, const Key* group) {
        if (!node.ActiveSelf() || node.IsDestroyed()) {
            return;
        }
        // Lives in this call's frame while the children below point to it; Add copies the key, so
        // no entry keeps the pointer.
        Key groupKey{};
        if (group == nullptr) {
            const auto* sorting = node.GetComponent<SortingGroup>();
            if (sorting != nullptr && sorting->enabled) {
                groupKey = {sorting->sortingOrder, node.WorldPosition().z, _next++};
                group = &groupKey;
            }
        }
        const bool onCanvas = node.GetComponent<RectTransform>() != nullptr;
        for (const auto& component : node.Components()) {
            const Component* c = component.get();
            if (!c->enabled) {
                continue;
            }
            if (const auto* sprite = dynamic_cast<const Sprite*>(c)) {
                if (sprite->visible) {
                    Add({c, nullptr}, sprite->sortingOrder, node, group);
                }
            } else if (const auto* text = dynamic_cast<const Text*>(c)) {
                if (!onCanvas && text->visible && !text->text.empty()) {
                    Add({c, text}, text->sortingOrder, node, group);
                }
            }
        }
        for (const auto& child : node.Children()) {
            Visit(*child, group);
        }
    }

private:
    void Add(WorldDrawItem item, int sortingOrder, const Node& node, const Key* group) {
        const Key own{sortingOrder, node.WorldPosition().z, _next++};
        _entries.push_back({item, group ? *group : own, own});
    }

    std::vector<Entry>& _entries;
    int _next = 0;
};

}  // namespace

const std::vector<WorldDrawItem>& WorldDrawOrder::Collect(const World& world) {
    std::vector<Entry>& entries = _entries;
    entries.clear();
    Collector collector(entries);
    for (const auto& scene : world.Scenes()) {
        for (const auto& root : scene->Roots()) {
            collector.Visit(*root, nullptr);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        // Different group indices mean different groups or loose items, so the group keys decide.
        // For example, a group of order 5 holding sprites of order 9 and 1 is drawn 1, then 9, and
        // a loose sprite of order 7 comes after both, because 7 is compared with 5 and not with 9.
        if (a.group.index != b.group.index) {
            return Before(a.group, b.group);
        }
        return Before(a.own, b.own);
    });
    _items.clear();
    for (const Entry& entry : entries) {
        _items.push_back(entry.item);
    }
    return _items;
}

}  // namespace kolbrisk::engine
