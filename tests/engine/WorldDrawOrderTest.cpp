// The world's draw order: loose items by sorting order, depth and hierarchy, and a sorting group
// drawn as one item, so that a tile passing over another covers that tile's number too.
#include "engine/WorldDrawOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/SortingGroup.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"

namespace kolbrisk::engine {
namespace {

struct WorldDrawOrderTest : ::testing::Test {
    Harness h;
    Scene& scene = h.world.CreateScene("Root");
    WorldDrawOrder order;

    // A tile as the game builds one: a background, and its number drawn after it.
    Node& Tile(const std::string& name, float z, bool grouped) {
        Node& tile = scene.CreateRoot(name);
        tile.localPosition = {0, 0, z};
        if (grouped) {
            tile.AddComponent<SortingGroup>();
        }
        tile.CreateChild(name + " background").AddComponent<Sprite>().sortingOrder = 0;
        auto& number = tile.CreateChild(name + " number").AddComponent<Text>();
        // Not `= "1"`: g++ 12 warns falsely (-Wrestrict) on assigning that literal here.
        number.text.assign(1, '1');
        number.sortingOrder = 2;
        return tile;
    }

    std::vector<std::string> Drawn() {
        std::vector<std::string> names;
        for (const WorldDrawItem& item : order.Collect(h.world)) {
            names.push_back(item.component->node().name);
        }
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(WorldDrawOrderTest, LooseItemsGoBySortingOrderThenFarToNearThenHierarchy) {
    Node& a = scene.CreateRoot("near, order 0");
    a.localPosition.z = -3;
    a.AddComponent<Sprite>();
    Node& b = scene.CreateRoot("far, order 1");
    b.localPosition.z = 3;
    b.AddComponent<Sprite>().sortingOrder = 1;
    scene.CreateRoot("middle, order 0").AddComponent<Sprite>();
    scene.CreateRoot("middle, order 0, later").AddComponent<Sprite>();
    EXPECT_EQ(Drawn(), (Names{"middle, order 0", "middle, order 0, later", "near, order 0",
                              "far, order 1"}));
}

// Without groups every number is drawn after every background, so the covered tile's number
// shows through the tile dragged over it.
TEST_F(WorldDrawOrderTest, AGroupDrawsItsItemsTogetherInItsOwnPlace) {
    Node& under = Tile("under", 0, false);
    Node& over = Tile("over", -1, false);
    EXPECT_EQ(Drawn(), (Names{"under background", "over background", "under number",
                              "over number"}));

    under.AddComponent<SortingGroup>();
    over.AddComponent<SortingGroup>();
    EXPECT_EQ(Drawn(), (Names{"under background", "under number", "over background",
                              "over number"}));
}

TEST_F(WorldDrawOrderTest, GroupsTakeTheirPlaceByTheirOwnOrderAndDepth) {
    Node& over = Tile("first, over", 0, true);
    over.GetComponent<SortingGroup>()->sortingOrder = 1;
    Tile("second", 0, true);
    Node& banner = scene.CreateRoot("banner");
    banner.localPosition.z = -5;
    banner.AddComponent<Sprite>().sortingOrder = 1;  // nearer than the group of the same order
    Node& far = scene.CreateRoot("far, order 1");
    far.localPosition.z = 2;
    far.AddComponent<Sprite>().sortingOrder = 1;
    EXPECT_EQ(Drawn(), (Names{"second background", "second number", "far, order 1",
                              "first, over background", "first, over number", "banner"}));

    // A disabled group is no group: its items go back among the loose ones.
    over.GetComponent<SortingGroup>()->enabled = false;
    over.localPosition.z = 10;
    EXPECT_EQ(Drawn(), (Names{"first, over background", "second background", "second number",
                              "far, order 1", "banner", "first, over number"}));
}

}  // namespace
}  // namespace kolbrisk::engine
