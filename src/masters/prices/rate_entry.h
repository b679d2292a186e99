// Closing rate entry: closing rates of contracts (FODAILYPRICE) and expiry
// prices of underlyings (FOSYMBOLCLOSPRICE) keyed in or corrected by hand.
//
// A selection is what the window's boxes name: the daily rates of one date,
// index (instrument type), exchange and optional symbol prefix; the expiry
// prices of one date, exchange and optional symbol. Show lists a selection
// and remembers it in the list it returns; Update writes a list back over
// exactly that selection, in one transaction, and refuses when the boxes name
// another selection than the one shown (the grid's rows belong to the shown
// one). Stored rates are removed only when Show is asked to remove them, and
// only after the operator confirms; the question comes before any change.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/value.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvex::prices {

// ---- daily closing rates ----

// The instrument types of INSTRUMENTS, for the "Index" list.
std::vector<std::string> RateEntryIndexes(Session& s);

struct DailyRateSelection {
    std::string trade_date;  // Text2, dd-mm-yyyy; empty: today
    std::string exchange;    // Combo4
    std::string index;       // Combo1, the instrument type
    std::string symbol;      // Text1, the start of a symbol; blanks: every symbol
};

struct DailyRate {
    std::string symbol;
    std::optional<db::Date> expiry;  // a stored rate may lack one
    std::string closprice;   // the ClosPrice cell as it stands
    std::string optiontype;
    std::string strikeprice;
};

struct DailyRateList {
    bool shown = false;       // false: Show was refused
    bool stored = false;      // the rows are stored rates, not contracts at 0
    long long removed = 0;    // rates removed before listing
    db::Date date{};          // the selection the rows belong to
    DailyRateSelection selection;
    std::vector<DailyRate> rows;
};

// Lists the stored rates of the selection ordered by contract name, or, when
// none is stored, the contracts of the index and exchange expiring on or
// after the date at rate 0. With `remove_first` the operator is asked
// whether to remove the selection's stored rates; Yes removes them before
// listing, No lists them as they are.
DailyRateList ShowDailyRates(Session& s, const DailyRateSelection& sel, bool remove_first, Prompter& p);

// Replaces the stored rates of the shown selection by the grid's rows. The
// number of a price cell is the number at the start of its text, 0 when
// there is none. Refused, with nothing changed: no index, an empty grid, a
// selection in the boxes other than the one shown, a row outside the
// selection, a contract given twice.
bool UpdateDailyRates(Session& s, const DailyRateSelection& boxes, const DailyRateList& grid, Prompter& p);

// ---- expiry closing prices ----

struct ExpiryPriceSelection {
    std::string expiry_date;  // Text4, dd-mm-yyyy
    std::string exchange;     // Combo2
    std::string symbol;       // Text3, one whole symbol; empty: every symbol
};

struct ExpiryPrice {
    std::string symbol;
    std::string closprice;
};

struct ExpiryPriceList {
    bool shown = false;
    bool stored = false;
    long long removed = 0;
    db::Date date{};
    ExpiryPriceSelection selection;
    std::vector<ExpiryPrice> rows;
};

// Lists the stored prices of the selection ordered by symbol, or, when none
// is stored, the distinct symbols of the exchange's contracts at price 0.
// `remove_first` as for the daily rates.
ExpiryPriceList ShowExpiryPrices(Session& s, const ExpiryPriceSelection& sel, bool remove_first, Prompter& p);

// Replaces the stored prices of the shown selection by the grid's rows
// (rows with a blank symbol are left out); refused as the daily Update is.
bool UpdateExpiryPrices(Session& s, const ExpiryPriceSelection& boxes, const ExpiryPriceList& grid, Prompter& p);

// The code the entry writes and seeks in FOSYMBOLCLOSPRICE.EXCHANGE: NCDEX,
// MCXCO, BCOM and NCOM written out, every other exchange its first letter
// ("I" for ICEX; the ICEX rate-file reader writes "ICEX").
std::string rate_entry_symbol_code(std::string_view exchange);
// The option type of a contract listed from the contract master: "FF" on
// ICEX, NCDEX and MCXCO, empty elsewhere.
std::string rate_entry_option_type(std::string_view exchange);

}  // namespace tarvex::prices
