// Lot-size entry: the contracts of an exchange still live after a date, and
// the lot sizes the operator types for them. Trade imports and the brokerage
// recalculation call it when contracts lack a lot size, and go on only when
// the result says every listed contract has one above 0: nothing here ever
// writes 0 in the operator's place.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::contracts {

struct LotSizeRequest {
    db::Date tdate{};                // contracts expiring strictly after this date
    std::string exchange = "NFO";    // matched as NVL(EXCHANGE,'NFO')
    std::string symbol_prefix;       // empty: every symbol
    bool blank_or_zero_only = false; // "Blank or Zero Lotsize"
};

struct LotSizeRow {
    long long row_id = 0;
    std::string instrument_type, symbol;
    db::Date expiry{};
    std::string lotsize;  // as stored, empty when null
};

std::vector<LotSizeRow> ListLotSizes(Session& s, const LotSizeRequest& req);

// Contracts of the request without a lot size (null or 0).
long long CountContractsWithoutLotSize(Session& s, const LotSizeRequest& req);

struct LotSizeEdit {
    long long row_id = 0;
    std::string typed;  // the cell's text
};

struct LotSizeOutcome {
    bool saved = false;       // the edits were written
    bool V_Continue = false;  // every contract of the request now has a lot size above 0
    long long written = 0;
};

// Writes the typed lot sizes (the leading number of each cell) in one
// statement. A cell that holds no number above 0 is refused with a message
// naming its contract, and nothing is written. Runs inside a caller's open
// transaction when there is one.
LotSizeOutcome SaveLotSizes(Session& s, const LotSizeRequest& req, const std::vector<LotSizeRow>& listed,
                            const std::vector<LotSizeEdit>& edits, Prompter& p);

}  // namespace tarvex::contracts
