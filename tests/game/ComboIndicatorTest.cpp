// The combo banner in the world's draw order: over every tile, the dragged one included, and on
// a card of its own that is drawn before its text.
#include "game/ComboIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/WorldDrawOrder.h"
#include "rules/Grid.h"
#include "rules/Tile.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

TEST(ComboIndicatorTest, BannerDrawsOverEveryTileOnItsOwnCard) {
    test::GameScreenFixture f;
    f.Show();
    rules::Tile& lifted = *f.s->grid->GetTiles().front();
    lifted.Select();  // a lifted tile is nearer than the rest
    f.s->comboIndicator->ShowCombo(3);
    f.root.StepSeconds(0.6);

    engine::WorldDrawOrder order;
    const std::vector<engine::WorldDrawItem>& items = order.Collect(f.root.h.world);
    const auto position = [&items](const engine::Component* c) {
        return std::find_if(items.begin(), items.end(),
                            [c](const engine::WorldDrawItem& i) { return i.component == c; }) -
               items.begin();
    };
    const engine::Node& banner = f.s->comboIndicator->node();
    const auto text = position(f.s->comboIndicator->text);
    const engine::Node* card = banner.FindChild("Combo backing");
    ASSERT_NE(card, nullptr);
    const auto backing = position(card->Components().front().get());
    ASSERT_LT(text, static_cast<long>(items.size())) << "the banner's text is drawn";
    EXPECT_LT(backing, text);

    int tileItems = 0;
    for (const rules::Tile* tile : f.s->grid->GetTiles()) {
        for (const engine::Component* c :
             {static_cast<const engine::Component*>(&tile->backgroundSprite()),
              static_cast<const engine::Component*>(&tile->numberText())}) {
            const auto at = position(c);
            if (at < static_cast<long>(items.size())) {
                ++tileItems;
                EXPECT_LT(at, backing) << tile->ToString();
            }
        }
    }
    EXPECT_GT(tileItems, 20);
}

}  // namespace
}  // namespace kolbrisk::game
