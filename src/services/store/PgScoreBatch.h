// A batch of accepted games as the shared store writes them: one statement for the whole batch,
// each column's values bound as one array parameter, so that a batch costs one round trip to the
// database however many games it holds.
#pragma once

#include <span>
#include <vector>

#include "services/store/PgConnection.h"
#include "services/store/ServiceStore.h"

namespace kolbrisk::services {

class PgScoreBatch {
public:
    // The statement: inserts every game it is given, in order, skips those whose digest or share
    // id is stored already (in the same batch too), and returns the share id and digest of each
    // game it stored. `lock`
    // is taken shared for the statement's transaction.
    static std::string Sql(const std::string& lock);
    // Its parameters for `scores`, in the order given.
    static std::vector<PgParam> Params(std::span<const StoredScore* const> scores);
};

}  // namespace kolbrisk::services
