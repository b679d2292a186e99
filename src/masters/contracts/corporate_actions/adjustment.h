// Corporate-action adjustment of contracts and symbol change: the open
// positions of a symbol are closed on the effective date and reopened on the
// ex date, with strike, quantity and futures price changed by a factor and an
// operation (and, for a symbol change, under the new symbol).
//
// Each Proceed is one transaction. The generated rows carry the run's id in
// CA_RUN_ID (and its one sequence number in TRN_SLNO); a re-run of the same
// symbol, exchange and dates, or a cancel, deletes only rows of earlier runs
// of the same kind, never bill posting's closing rows or other trades.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <array>
#include <optional>
#include <string>

namespace tarvex::contracts {

enum class AdjustOp { Add, Subtract, Multiply, Divide };
// "Add", "Subtract", "Multiply", "Divide"; nullopt for anything else.
std::optional<AdjustOp> parse_adjust_op(std::string_view text);

struct NewLotSize {
    std::string lot;     // Text6 / Text7 / Text8
    std::string expiry;  // Combo5 / Combo6 / Combo7, dd-mm-yyyy
};

struct AdjustmentInput {
    std::string exchange = "NFO";  // Combo4
    std::string effective_date;    // Text1
    std::string ex_date;           // Text2
    std::string price_factor;      // Text3
    std::string price_op;          // Combo1
    std::string qty_factor;        // Text4
    std::string qty_op;            // Combo2
    std::string old_lot;           // Text5
    std::string symbol;            // Combo3
    std::array<NewLotSize, 3> new_lots;
    bool custodian = false;        // Check2
    bool cancel = false;           // Check1
};

struct AdjustmentResult {
    bool done = false;
    long long run_id = 0;
    long long deleted = 0;
    long long closing_rows = 0;
    long long reopening_rows = 0;
};

AdjustmentResult AdjustContracts(Session& s, const AdjustmentInput& in, Prompter& p);

struct SymbolChangeInput {
    std::string exchange = "NFO";  // Combo5
    std::string effective_date;    // Text1
    std::string old_symbol;        // Combo3
    std::string ex_date;           // Text2
    std::string new_symbol;        // Combo4
    std::string price_factor = "1";
    std::string price_op = "Multiply";
    std::string qty_factor = "1";
    std::string qty_op = "Divide";
    bool custodian = false;
    bool cancel = false;
};

AdjustmentResult ChangeSymbol(Session& s, const SymbolChangeInput& in, Prompter& p);

// The distinct expiries of a symbol's trades on or after a date (the expiry lists).
std::vector<db::Date> SymbolExpiries(Session& s, std::string_view symbol, const db::Date& from);
// The distinct symbols of the contract master, ascending.
std::vector<std::string> ContractSymbols(Session& s);

}  // namespace tarvex::contracts
