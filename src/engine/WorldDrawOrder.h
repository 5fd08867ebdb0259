// The order in which the world's sprites and texts are drawn, apart from any backend so that a
// test can see what ends up on top: by sorting order, then far to near (higher z first), then
// hierarchy, with each sorting group placed as one item.
#pragma once

#include <vector>

namespace kolbrisk::engine {

class Component;
class Text;
class World;

struct WorldDrawItem {
    const Component* component;  // a Sprite or a Text
    const Text* text;            // null for a sprite
};

class WorldDrawOrder {
public:
    // The shown world sprites and texts of the loaded scenes in drawing order. Texts on a canvas
    // are not world items. The storage is kept from call to call, so a warm frame allocates
    // nothing; the answer lasts until the next call.
    const std::vector<WorldDrawItem>& Collect(const World& world);

    struct Key {
        int sortingOrder;
        float z;
        int index;  // hierarchy order, the last tie-break
    };
    struct Entry {
        WorldDrawItem item;
        Key group;  // the item's own key when it is in no group
        Key own;
    };

private:
    std::vector<Entry> _entries;
    std::vector<WorldDrawItem> _items;
};

}  // namespace kolbrisk::engine
