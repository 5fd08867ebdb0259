// The one way an in-memory view of the stored scores (the rank index, the daily table) catches up
// with the store: the rows above the last one it holds, in batches, until a batch comes back short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

// `lastId()` is the highest id the view holds; `add(rows)` takes each batch in id order. False
// when the store failed: the view keeps what it has and the next call tries again.
template <class LastId, class Add>
bool ReadNewRows(ServiceStore& store, LastId lastId, Add add) {
    // A fresh start over millions of rows goes in steps of bounded memory.
    constexpr size_t BATCH = 100000;
    for (;;) {
        const std::optional<std::vector<RankRow>> rows = store.ScoresAfter(lastId(), BATCH);
        if (!rows) {
            return false;
        }
        add(std::span<const RankRow>(*rows));
        if (rows->size() < BATCH) {
            return true;
        }
    }
}

}  // namespace kolbrisk::services
