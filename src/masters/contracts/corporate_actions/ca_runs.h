// The runs of the corporate-action operations. Every run is one CA_RUNS row;
// the trade rows it generates carry its RUN_ID in CA_RUN_ID. A run of the
// same kind, trade table, exchange, symbol(s) and dates replaces the earlier
// one by deleting only the rows that earlier run wrote.
#pragma once

#include "common/session.h"

#include <string>

namespace tarvex::contracts {

struct RunKey {
    std::string kind;   // "ADJ", "SYMCHG", "SYMCLOSE"
    std::string table;  // FOTRNMAST or FOCTRNMAST
    std::string exchange;
    std::string symbol, new_symbol;
    db::Date eff{}, ex{};
};

// Deletes the trade rows of earlier runs with this key, and those runs;
// returns the trade rows deleted. Runs inside the caller's transaction.
long long delete_earlier_runs(Session& s, const RunKey& key);
// Records a new run of the key; returns its id.
long long start_run(Session& s, const RunKey& key);

}  // namespace tarvex::contracts
