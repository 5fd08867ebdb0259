#include "scores/DistributionValue.h"

#include "engine/Text.h"

namespace kolbrisk::scores {

void DistributionValue::SetValue(const protocol::GlobalRankDistributionValue& value) {
    labelText->text = value.Label;
    valueText->text = value.Percent + " %";
}

}  // namespace kolbrisk::scores
