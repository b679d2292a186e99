// What every closing-price reader shares: reading a price file's lines,
// field and number conventions, the contract-name rule, the exchange codes
// of the two price tables, and the set-based steps that move checked rows
// into the price tables.
//
// A reader first parses and checks every line of its file (nothing is
// written while it does), collecting rejected lines with their numbers and
// reasons. Only a clean file goes on: inside one transaction the reader
// deletes the rows it replaces, stages its rows by COPY into a temporary
// table of the run (dropped at commit) and moves them on with INSERT …
// SELECT. The steps below never begin or end a transaction themselves.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/bulk_load.h"
#include "db/value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::prices {

// ---- text conventions ----
std::string_view trim(std::string_view s);
std::string upper(std::string_view s);
// Splits at every delimiter; no quoting.
std::vector<std::string_view> split_plain(std::string_view line, char delimiter = ',');
// Splits at commas, a field may be enclosed in double quotes (removed).
std::vector<std::string> split_quoted(std::string_view line);
// The number at the start of a field, blanks ignored; "0" when there is none.
std::string leading_number(std::string_view field);
// The whole (trimmed) text as a number, in canonical form ("100.50" -> "100.5");
// nullopt when it is not a number. An empty text is nullopt too.
std::optional<std::string> number_text(std::string_view field);
// A decimal text in canonical form (no leading "+", no trailing zeros).
std::string canonical_number(std::string_view number);

// Dates of the price files: "DD-MON-YYYY", "DDMONYYYY", "YYYY-MM-DD", ...
// (formats as db::parse_date_format reads them).
std::optional<db::Date> parse_file_date(std::string_view text, std::string_view format);
// The first of the price files' date forms that reads the text: DD-MON-YYYY,
// DD-MM-YYYY, DDMONYYYY, DD MON YYYY, YYYY-MM-DD, DD/MM/YYYY.
std::optional<db::Date> parse_any_date(std::string_view text);
// "28-Mar-2024" (the grids' dd-mmm-yyyy). Contract names and their
// DDMONYYYY dates come from masters/contracts/contract_name.h.
std::string dd_mon_yyyy(const db::Date& d);
// The code an exchange's underlying prices carry in FOSYMBOLCLOSPRICE: the
// commodity exchanges written out, every other exchange its first letter
// ("N" for NFO). Every writer and reader of the table uses this one code.
std::string symbol_price_code(std::string_view exchange);

// ---- files ----
struct PriceFile {
    std::string name;                 // file name without folder
    std::vector<std::string> lines;   // line ends removed
};
// nullopt when the path is empty or names no readable file.
std::optional<PriceFile> read_price_file(std::string_view path);

// Lines refused while a file is checked.
struct Rejects {
    std::vector<db::RejectedLine> lines;
    void add(long line, std::string reason, std::string_view text = {}) {
        lines.push_back({line, std::move(reason), std::string(text)});
    }
    bool empty() const { return lines.empty(); }
};
// "import Aborted" with the lines named (at most 20).
void show_import_aborted(Prompter& p, const Rejects& r);

// ---- results ----
enum class ImportOutcome {
    Imported,        // prices written
    Deleted,         // a delete-only run removed rows
    NothingDeleted,  // a delete-only run found nothing to remove
    Declined,        // the operator answered No to the re-import question
    Refused,         // the file was refused (missing, other date, other exchange)
    Aborted,         // lines of the file were rejected; nothing changed
    NoReader,        // no reader for this file type and exchange
};

struct ImportResult {
    ImportOutcome outcome = ImportOutcome::Refused;
    long long records = 0;   // what the "Records" box shows
    std::string message;     // the closing message shown, if any
    std::vector<db::RejectedLine> rejected;
};

// Shows a message of the given kind and records it in the result.
ImportResult finish(Prompter& p, ImportOutcome outcome, MsgKind kind, std::string_view text, long long records = 0);
ImportResult aborted(Prompter& p, const Rejects& r);
// A successful import; the message is left out when `silent`.
ImportResult imported(Prompter& p, bool silent, std::string_view text, long long records);

// ---- rows ----
// One contract price as a reader found it. Numbers are canonical decimal
// texts; an empty text is NULL.
struct PriceRow {
    long line = 0;
    db::Date wdate{};
    std::string contname;
    std::string strike;
    std::string opttype;
    std::string closprice;
    std::optional<db::Date> expiry;
    std::string rate_option;
    std::string sym;
    std::string nsesymbol;
    std::string opn_interest;
    std::string filler1, filler2;
    // For the contract step and the expiry-day underlying prices.
    std::string instrument_type;
    std::string symbol;
    std::string lotsize;
    std::string underlying;   // price of the underlying
};

struct SymbolPrice {
    db::Date wdate{};
    std::string symbol;
    std::string closprice;
    std::string exchange;   // the code of symbol_price_code
};

// Rejects a row whose date, contract, strike and option type repeat an
// earlier row's (a file can't give two prices for one contract).
void reject_repeated_contracts(const std::vector<PriceRow>& rows, Rejects& r);

// ---- set-based steps (inside the caller's transaction) ----
// FODAILYPRICE rows of the date whose NVL(EXCHANGE,'NFO') is the exchange.
long long delete_daily_prices(Session& s, const db::Date& d, std::string_view exchange);
// FOSYMBOLCLOSPRICE rows of the date under the code (a null exchange reads
// as "N"); an empty code deletes every exchange's rows. With symbols, only
// those symbols.
long long delete_symbol_prices(Session& s, const db::Date& d, std::string_view code,
                               const std::vector<std::string>& symbols = {});
// COPY of the rows into the run's temporary table price_stage.
void stage_prices(Session& s, const std::vector<PriceRow>& rows);
// The rows straight into FODAILYPRICE under the exchange by COPY (the
// day's rows they replace deleted before), then price_stage holds what the
// contract step and insert_expiring_underlyings read: one row per contract
// with its greatest lot size, and the rows expiring that day with an
// underlying price. Returns the rows stored.
long long store_prices(Session& s, const std::vector<PriceRow>& rows, std::string_view exchange);
// INSERT … SELECT of price_stage into `table` (FODAILYPRICE or a layout copy)
// under the exchange; returns the rows inserted.
long long insert_staged_prices(Session& s, std::string_view exchange, std::string_view table = "FODAILYPRICE");
// Rows that stand already are left out: with SamePrice a row of the same
// date, symbol, code and price; with SameSymbol one of the same date, symbol
// and code.
enum class KeepExisting { No, SamePrice, SameSymbol };
long long insert_symbol_prices(Session& s, const std::vector<SymbolPrice>& rows,
                               KeepExisting keep = KeepExisting::No);
// The nearest-expiry futures of each SYM on the date and exchange get
// NEAREXPFLAG "1"; futures are the rows whose NVL(OPTIONTYPE,'FF') is the code.
long long set_near_expiry_flag(Session& s, const db::Date& d, std::string_view exchange,
                               std::string_view futures_code);
// Underlying prices of the staged rows that expire on their own date and
// carry a non-zero underlying price: one per date and staged symbol, the
// greatest price compared as a number.
long long insert_expiring_underlyings(Session& s, std::string_view code);
// Underlying prices from the day's stored prices of the exchange that expire
// on the date: the symbol cut from the contract name, the row's price. A row
// without a price gives none (never a price of 0).
enum class ExpiringRows {
    ZeroStrike,    // futures by their strike 0
    FuturesByName, // contract names beginning "FUT"
    Any,           // every expiring row
};
long long insert_expiring_prices(Session& s, const db::Date& d, std::string_view exchange, std::string_view code,
                                 ExpiringRows which);

// The near months of the contract step: the month of the earliest contract
// expiry on or after the date, apart for FUTIVX contracts.
struct NearMonths {
    std::optional<db::Date> other;
    std::optional<db::Date> futivx;
};
NearMonths near_months(Session& s, const db::Date& trade_date);
// The contract step over the staged rows' distinct contracts: opens a
// contract that CONTRACTS lacks under any exchange, sets the lot size on
// every row of its name, and keeps FOMTMPER for the underlyings with a
// contract of the near month (same year and month). Returns the number of
// distinct contracts.
long long open_staged_contracts(Session& s, std::string_view exchange, const NearMonths& near);

}  // namespace tarvex::prices
