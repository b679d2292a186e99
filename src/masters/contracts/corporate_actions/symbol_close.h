// Symbol close from the exchange's position files: after a corporate action
// the existing-position file (before the action) and the adjusted-position
// file (after it) of NSE F&O or BSE F&O are loaded into SYMBOL_CLOSE, one
// row per side of a position line, and booked as trades of the trade date:
// futures as "CL" at the row's price, options as "EX"/"AS" at 0, each with a
// clearing-member mirror row unless the exchange books no contra rows.
//
// Each step is one transaction, and the "Import" command runs all of them in
// one: a refused or rejected file changes nothing and books nothing. The
// booked trades carry the run's CA_RUN_ID; a new booking of the same date,
// exchange and symbol deletes only the trades of the earlier booking, never
// exercise, assignment or closing rows that anything else wrote.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/bulk_load.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvex::contracts {

enum class PositionFileType { Existing, Adjusted };

// "EXISTING" / "ADJUSTED", the FILETYPE of its rows.
const char* file_type_name(PositionFileType t);

// One side of a position line. `qty` is the signed quantity of the trade to
// book; the price is value / divisor, rounded to two decimals.
struct PositionRow {
    long line = 0;
    std::string memberid, actype, orgcode, instr_type, symbol, strikeprice, opttype;
    db::Date expiry{};
    std::string qty, value, divisor;  // decimal texts
};

struct ParsedPositionFile {
    long lines_read = 0;
    std::vector<PositionRow> rows;
    std::vector<db::RejectedLine> rejected;
};

// The layout of the exchange ("NFO", else BSE F&O) and file type. A line
// with both a long and a short quantity gives two rows, one per side; a line
// with neither gives one row of quantity 0.
ParsedPositionFile parse_position_file(std::string_view content, std::string_view exchange, PositionFileType type);

// The fields of the "Symbol Close" window.
struct SymbolCloseInput {
    std::string import_type = "SHORT";  // Combo2: "SHORT" also matches the clients' short names
    std::string symbol;                 // Text4
    std::string exchange = "NFO";       // Combo1
    std::string trade_date;             // Text1, dd-mm-yyyy
    std::string existing_file;          // Text3
    std::string adjusted_file;          // Text5
    std::string rate_date;              // Text6, dd-mm-yyyy
};

struct PositionFileResult {
    bool loaded = false;
    long long rows = 0;
    std::vector<db::RejectedLine> rejected;
};

// One reader (the existing or adjusted file of the chosen exchange): replaces
// the rows of the trade date, file type and exchange of the window's symbol
// and of every symbol the file carries, finds the client codes and the
// futures' closing prices of the rate date. A futures row of the symbol
// without a closing price refuses the file.
PositionFileResult ImportPositionFile(Session& s, const SymbolCloseInput& in, PositionFileType type, Prompter& p);

struct SymbolCloseBooking {
    long long run_id = 0;
    long long deleted = 0;  // trades of the earlier booking
    long long client_rows = 0;
    long long clearing_rows = 0;
};

// Books the SYMBOL_CLOSE rows of the trade date, exchange and symbol.
SymbolCloseBooking BookSymbolClose(Session& s, const SymbolCloseInput& in, Prompter& p);

struct SymbolCloseResult {
    bool done = false;  // the files were loaded and the trades booked
    PositionFileResult existing, adjusted;
    SymbolCloseBooking booking;
};

// "Import": the window's checks, both readers of the exchange, then the
// booking, in one transaction. The messages come after it has ended.
SymbolCloseResult SymbolCloseImport(Session& s, const SymbolCloseInput& in, Prompter& p);

struct SymbolCloseRow {
    std::string pdate, code, filetype, instr_type, symbol, expdate, strikeprice, opttype, qty, price;
};

// "Show": every row of the date, of every exchange, symbol and file type.
std::vector<SymbolCloseRow> ShowSymbolClose(Session& s, const db::Date& pdate);

}  // namespace tarvex::contracts
