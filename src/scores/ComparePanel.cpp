#include "scores/ComparePanel.h"

#include "engine/Text.h"
#include "protocol/NumberFormat.h"

namespace kolbrisk::scores {

using protocol::NumberFormat;

void ComparePanel::ShowComparison(const protocol::GlobalRankComparison& comparison) {
    higherPercent->text = NumberFormat::formatPercent(comparison.HigherThanPercent, true) + " %";
    higherCount->text = NumberFormat::formatNumber(comparison.HigherThan);
    lowerPercent->text = NumberFormat::formatPercent(comparison.LowerThanPercent, true) + " %";
    lowerCount->text = NumberFormat::formatNumber(comparison.LowerThan);
}

}  // namespace kolbrisk::scores
