// The statistics panel covers the whole canvas and takes every touch, so the game-over panel
// below cannot be pressed through it. Its content hangs from the top in a 1000-unit column; the
// close button stands at the bottom.
#include "scenes/GlobalStatsScreen.h"

#include <array>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "scenes/InterfaceBuilder.h"
#include "scenes/ScreenLook.h"
#include "scores/ComparePanel.h"
#include "scores/DistributionPanel.h"
#include "scores/DistributionValue.h"
#include "scores/GlobalStatsPanel.h"
#include "scores/PeriodButton.h"
#include "shell/ScaleToFit.h"

namespace kolbrisk::scenes {

using engine::Vec2;
using ui::Place;
using ui::Stretch;

namespace {

// FromTop takes this off both sides, so a strip in a parent 1000 units wide is 940 wide.
constexpr float SIDE_MARGIN = 30;

// A strip across the panel inside its side margins, `height` units tall with its top `top`
// units below the top.
Place FromTop(float top, float height) {
    // The anchors span the parent's whole top edge, so the size's x is added to the parent's width
    // and has to be negative to leave margins. The pivot is the strip's own top edge: FromTop(150,
    // 160) covers the band from 150 to 310 units below the parent's top.
    return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-2 * SIDE_MARGIN, height}};
}

// Two halves of one card, the score on the left and the highest number on the right, with a
// caption above each value. The panel receives pointers to the two value texts alone; the captions
// stay as built here.
void BuildScores(scores::GlobalStatsPanel& panel, engine::Node& root) {
    using namespace look;
    engine::Node& card =
        ui::Panel(root, "ScorePanel", FromTop(150, 160), PANEL, CARD_RADIUS).node();
    ui::Label(card, "ScoreCaption", Stretch({0, 0.62f}, {0.5f, 0.95f}), "SCORE",
              statsLook::CAPTION_SIZE, TEXT_DIM);
    panel.scoreText =
        &ui::Label(card, "ScoreValue", Stretch({0, 0.05f}, {0.5f, 0.66f}), "0", 64, TEXT, true);
    ui::Label(card, "NumberCaption", Stretch({0.5f, 0.62f}, {1, 0.95f}), "HIGHEST NUMBER",
              statsLook::CAPTION_SIZE, TEXT_DIM);
    panel.numberText =
        &ui::Label(card, "NumberValue", Stretch({0.5f, 0.05f}, {1, 0.66f}), "0", 64, ACCENT, true);
}

scores::PeriodButton& BuildPeriodButton(engine::Node& row, const char* name, float left,
                                        const char* caption) {
    using namespace look;
    engine::Button& button =
        ui::Button(row, name, Stretch({left, 0}, {left + 0.32f, 1}), caption, {BUTTON, TEXT, 40});
    // Added to the button's own node, so that BuildPeriods can get from a PeriodButton back to its
    // engine::Button through node().
    auto& period = button.node().AddComponent<scores::PeriodButton>();
    period.image = button.node().GetComponent<engine::Image>();
    // "Text" is the name ui::Button gives its caption child. The result is dereferenced at once,
    // so the two names must stay the same.
    period.text = button.node().FindChild("Text")->GetComponent<engine::Text>();
    period.normalColor = BUTTON;
    period.normalTextColor = TEXT;
    period.selectedColor = ACCENT;
    period.selectedTextColor = TEXT_ON_ACCENT;
    // The button's own tint would dim a selected button like a pressed one.
    button.normalColor = {1, 1, 1, 1};
    return period;
}

// Period numbers run from 1 to 3 in the order of the array: 1 is 24 hours, 2 is 7 days, 3 is 28
// days. Reordering the array changes what the buttons pass to SetPeriod.
void BuildPeriods(scores::GlobalStatsPanel& panel, engine::Node& root) {
    engine::Node& row = ui::Rect(root, "PeriodButtons", FromTop(330, 110)).node();
    panel.button24h = &BuildPeriodButton(row, "Button24h", 0, "24 HOURS");
    panel.button7d = &BuildPeriodButton(row, "Button7d", 0.34f, "7 DAYS");
    panel.button28d = &BuildPeriodButton(row, "Button28d", 0.68f, "28 DAYS");
    scores::GlobalStatsPanel* p = &panel;
    const std::array<scores::PeriodButton*, 3> buttons{panel.button24h, panel.button7d,
                                                       panel.button28d};
    for (int period = 1; period <= 3; ++period) {
        // Both captures are copies. The loop variable is gone by the time a button is pressed, and
        // a reference to it could not tell the three buttons apart. The panel is held by pointer
        // and has to live as long as the handlers.
        buttons[static_cast<size_t>(period - 1)]->node().GetComponent<engine::Button>()->onClick =
            [p, period] { p->SetPeriod(period); };
    }
}

// Two columns of the same four lines: caption, percentage, count and unit. The percentages and
// counts start empty and are linked to the ComparePanel; the other texts are fixed.
void BuildComparison(scores::GlobalStatsPanel& panel, engine::Node& root) {
    using namespace look;
    engine::Node& card =
        ui::Panel(root, "ComparePanel", FromTop(460, 250), PANEL, CARD_RADIUS).node();
    auto& compare = card.AddComponent<scores::ComparePanel>();
    const std::array<const char*, 2> captions{"HIGHER THAN", "LOWER THAN"};
    // Addresses of the component's pointer fields, not of texts: assigning through percents[0]
    // sets compare.higherPercent itself, which lets one loop fill both columns. The order here
    // must match that of the captions.
    const std::array<engine::Text**, 2> percents{&compare.higherPercent, &compare.lowerPercent};
    const std::array<engine::Text**, 2> counts{&compare.higherCount, &compare.lowerCount};
    for (size_t i = 0; i < captions.size(); ++i) {
        // Column 0 runs from 0 to 0.5 of the card's width, column 1 from 0.5 to 1.
        const float left = static_cast<float>(i) / 2;
        const float right = left + 0.5f;
        ui::Label(card, std::string("Caption ") + captions[i],
                  Stretch({left, 0.8f}, {right, 0.96f}), captions[i], statsLook::CAPTION_SIZE,
                  TEXT_DIM);
        *percents[i] = &ui::Label(card, std::string("Percent ") + captions[i],
                                  Stretch({left, 0.44f}, {right, 0.8f}), "", 64, ACCENT, true);
        *counts[i] = &ui::Label(card, std::string("Count ") + captions[i],
                                Stretch({left, 0.2f}, {right, 0.44f}), "", 40, TEXT);
        ui::Label(card, std::string("Unit ") + captions[i], Stretch({left, 0.04f}, {right, 0.2f}),
                  "SCORES", statsLook::CAPTION_SIZE, TEXT_DIM);
    }
    panel.comparePanel = &compare;
}

scores::DistributionValue& BuildEntry(engine::Node& parent) {
    using namespace look;
    // Four units of margin on each side keep neighbouring cells apart.
    engine::Node& cell =
        ui::Rect(parent, "Value", {{0, 1}, {0, 1}, {0.5f, 1}, {0, 0}, {0, statsLook::ENTRY_HEIGHT}})
            .node();
    engine::Image& faceImage = ui::Panel(cell, "Face", Stretch({0, 0}, {1, 1}, 4), BUTTON, 14);
    engine::Node& face = faceImage.node();
    auto& value = cell.AddComponent<scores::DistributionValue>();
    value.face = &faceImage;
    value.faceColor = BUTTON;
    // The player's own bin: a slightly lighter face and its caption in the accent (5.3 : 1).
    value.ownColor = {0.28f, 0.31f, 0.39f, 1};
    value.labelColor = TEXT_ON_BUTTON;
    value.ownLabelColor = ACCENT;
    // The share as a bar along the face's bottom edge, below the texts, which keep their
    // contrast.
    value.bar = ui::Panel(face, "Bar", Stretch({0, 0}, {0, 0.14f}), ACCENT, 4, false)
                    .node()
                    .GetComponent<engine::RectTransform>();
    value.labelText =
        &ui::Label(face, "Label", Stretch({0.04f, 0}, {0.62f, 1}), "", 34, TEXT_ON_BUTTON);
    value.labelText->align = engine::TextAlign::Left;
    value.valueText =
        &ui::Label(face, "Percent", Stretch({0.6f, 0}, {0.96f, 1}), "", 34, TEXT, true);
    value.valueText->align = engine::TextAlign::Right;
    return value;
}

// Builds a grid's frame without entries: a 50-unit caption with an empty root below it. The node's
// height is BASE_HEIGHT, 50 + 76 + 14 = 140 units, and the same figure goes to the panel as
// baseHeight.
scores::DistributionPanel& BuildDistribution(engine::Node& root, const char* name,
                                             const char* caption, float top, float columns) {
    using namespace look;
    engine::Node& n = ui::Rect(root, name, FromTop(top, statsLook::BASE_HEIGHT)).node();
    ui::Label(n, "Caption", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, statsLook::CAPTION_HEIGHT}},
              caption, statsLook::CAPTION_SIZE, TEXT_DIM);
    auto& panel = n.AddComponent<scores::DistributionPanel>();
    // As wide as the grid and zero high, with its top edge at the caption's lower edge. Entries
    // are anchored to the top, so they hang down from that edge and the root's height does not
    // matter to them.
    panel.valuesRoot =
        &ui::Rect(n, "Values", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -statsLook::CAPTION_HEIGHT}, {0, 0}})
             .node();
    // The function itself is stored, not a cell, so every call of it yields a new entry under the
    // parent it is given.
    panel.distributionValuePrefab = BuildEntry;
    panel.columns = columns;
    panel.rowGap = statsLook::ROW_GAP;
    panel.baseHeight = statsLook::BASE_HEIGHT;
    return panel;
}

}  // namespace

// The background fills the canvas and carries the panel component, while the content sits in a
// child node that is scaled. Shrinking the content therefore leaves the background at full size.
scores::GlobalStatsPanel& BuildGlobalStatsPanel(engine::Node& canvas) {
    using namespace look;
    engine::Image& background = ui::Panel(canvas, "GlobalStatsPanel", Stretch(), BACKGROUND);
    // The content is laid out for an upright phone; a landscape window shows it whole, shrunk.
    engine::Node& n = ui::Rect(background.node(), "Layout", Stretch()).node();
    n.AddComponent<shell::ScaleToFit>().designSize = {1000, 1920};
    ui::Label(n, "Title", FromTop(40, 100), "GLOBAL RANKINGS", 64, TEXT, true);
    // Must exist before the builders below run, as they write their texts and buttons into its
    // fields.
    auto& panel = background.node().AddComponent<scores::GlobalStatsPanel>();
    BuildScores(panel, n);
    BuildPeriods(panel, n);
    BuildComparison(panel, n);
    // The comparison card ends at 460 + 250 = 710, so a top of 740 leaves 30 units. Both grids are
    // built at this same top; their places differ only if something moves them later.
    panel.scoreDistributionPanel =
        &BuildDistribution(n, "ScoreDistribution", "SCORES", 740, statsLook::SCORE_COLUMNS);
    panel.numberDistributionPanel = &BuildDistribution(n, "NumberDistribution", "HIGHEST NUMBERS",
                                                       740, statsLook::NUMBER_COLUMNS);
    scores::GlobalStatsPanel* p = &panel;
    // Anchor and pivot are both the bottom centre, so the button covers the band from 40 to 160
    // units above the bottom edge.
    ui::Button(n, "CloseButton", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {420, 120}}, "CLOSE",
               {ACCENT, TEXT_ON_ACCENT, 48})
        .onClick = [p] { p->Close(); };
    return panel;
}

}  // namespace kolbrisk::scenes
