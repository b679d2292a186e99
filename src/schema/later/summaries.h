// The trade summary FOTRNMAST_SUMM: the trade master condensed to one row per
// trade day, exchange, client, status, contract, side and descriptive
// columns, quantities and brokerage summed, prices averaged by quantity.
//
// RebuildTradeSummary is the one statement pair that keeps it current: every
// caller (bill posting, exercise/assignment posting, brokerage
// recalculation, the day rebuild, the whole-table rebuild) deletes and
// re-inserts the rows of its scope through it, in one transaction, so the
// summary of a scope always equals a GROUP BY of its trades.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/value.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::schema {

// Which trades (and so which summary rows) a rebuild covers; empty fields
// don't narrow. Exchanges compare with an empty exchange read as "NFO".
struct TradeSummaryScope {
    std::optional<db::Date> trade_date;
    std::vector<std::string> exchanges;
    std::string clientcode;
    std::optional<db::Date> expiry_from;      // EXPIRYDATE on or after
    std::string instrument_prefix;            // "FUT" for futures only
    std::vector<std::string> tradestatuses;   // e.g. {"EX", "AS"}
};

// Deletes the scope's summary rows and inserts them again from FOTRNMAST.
// Returns the rows inserted. Runs inside the caller's transaction when one is
// open, else in its own.
long long RebuildTradeSummary(Session& s, const TradeSummaryScope& scope);

// The exchange groups of the day rebuild.
enum class ExchangeGroup { FO, COM };
const std::vector<std::string>& exchanges_of(ExchangeGroup g);

// "Generate" of the day rebuild: one trade date and exchange group.
long long RebuildDaySummary(Session& s, const db::Date& trade_date, ExchangeGroup group);

// "Generate" of the whole-table rebuild: drops the summary's indexes, empties
// it (or, with expiry_from, only the rows of contracts expiring on or after
// that date), fills it again, creates the four indexes and, when asked,
// gathers statistics. One transaction; on failure nothing changes.
struct TradeSummaryRun {
    std::optional<db::Date> expiry_from;
    bool analyze = true;
};
long long RebuildTradeSummaryTable(Session& s, const TradeSummaryRun& run, Prompter& p);

}  // namespace tarvex::schema
