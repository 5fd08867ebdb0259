/*
 * Fills the four labels of one period from a comparison; they must be linked before the call. The
 * formatter returns the bare number, so the percent sign is added here.
 */
#include "scores/ComparePanel.h"

#include "engine/Text.h"
#include "shell/NumberFormat.h"

namespace kolbrisk::scores {

using shell::NumberFormat;

void ComparePanel::ShowComparison(const GlobalRankComparison& comparison) {
    higherPercent->text = NumberFormat::formatPercent(comparison.HigherThanPercent, true) + " %";
    higherCount->text = NumberFormat::formatNumber(comparison.HigherThan);
    lowerPercent->text = NumberFormat::formatPercent(comparison.LowerThanPercent, true) + " %";
    lowerCount->text = NumberFormat::formatNumber(comparison.LowerThan);
}

}  // namespace kolbrisk::scores
