// The small masters around the contract master: the B and R codes of a
// contract and the delete of a symbol's expiry ("Contract Specification"),
// the symbol master FOINSTRUMENTS ("Symbol Master"), the instrument types
// INSTRUMENTS ("Instrument Master ") and the scrip master SHAREMST ("Scrip
// Maintenance Detail"). Each save or delete is one statement, or one
// transaction where it takes two; none of them touches contract lot sizes.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::contracts {

// INSTRUMENT_TYPE of every INSTRUMENTS row, in the database's order
// (duplicates dropped when `distinct`).
std::vector<std::string> InstrumentTypes(Session& s, bool distinct = false);

// ---- Contract master codes (contspec) ----

struct ContractCodes {
    std::string bcode, rcode;
};

// getcontdata: the codes of the first contract of the type, symbol and
// expiry (dd-mm-yyyy); nullopt when there is none.
std::optional<ContractCodes> GetContractCodes(Session& s, std::string_view type, std::string_view symbol,
                                              std::string_view expiry);

struct ContractSpecInput {
    std::string index;   // Combo1
    std::string symbol;  // Text1
    std::string expiry;  // Text2, dd-mm-yyyy
    std::string bcode, rcode;
};

// Save: the codes on every contract of the type, symbol and expiry, of any
// exchange. Says "Contract Details Successfully Saved" also when none
// matched. Returns the rows changed.
long long SaveContractCodes(Session& s, const ContractSpecInput& in, Prompter& p);
// Delete: every contract of the symbol and expiry, of every type and
// exchange; nothing when either is empty. Returns the rows deleted.
long long DeleteSymbolExpiry(Session& s, std::string_view symbol, std::string_view expiry);

// The name shown in "Contract Name": type, trimmed symbol, expiry as ddMMyyyy.
std::string ContractSpecName(std::string_view type, std::string_view symbol, std::string_view expiry);

// ---- Symbol master ----

struct SymbolDetails {
    std::string lotsize, mtmvalper;  // empty when null
};

// SymbolData: the FOINSTRUMENTS row of the type and symbol.
std::optional<SymbolDetails> SymbolData(Session& s, std::string_view type, std::string_view symbol);

struct SymbolInput {
    std::string index;   // Combo1
    std::string symbol;  // Text1
    std::string lot;     // Text2, "Regular Lot"
    std::string mtm;     // Text3, "MTM %"
};

// Save: adds the symbol or changes its lot size and MTM %. A box that holds
// text but no number is refused, naming the box. Returns true when saved.
bool SaveSymbol(Session& s, const SymbolInput& in, Prompter& p);

// ---- Instrument master ----

// The lot size of the type as typed (blanks included); nullopt when none.
std::optional<std::string> InstrumentLotSize(Session& s, std::string_view type);
// Save (F9): the trimmed type and lot size (digits, at most 1000).
bool SaveInstrument(Session& s, std::string_view type, std::string_view lot, Prompter& p);

// ---- Scrip master ----

struct Scrip {
    std::string code, name, symbol, series, isin;
    std::string variance;  // "0.00" form when read
};

// showscrip: the first SHAREMST row of the code.
std::optional<Scrip> ShowScrip(Session& s, std::string_view code);
// Save: nothing without a code or a symbol (returns false, says nothing);
// otherwise changes the code's row or adds one, then "Scrip Successfully
// Updated".
bool SaveScrip(Session& s, const Scrip& in, Prompter& p);
// Delete: every row of the code; "Scrip Successfully Deleted" also when
// there was none. Nothing without a code.
bool DeleteScrip(Session& s, std::string_view code, Prompter& p);

}  // namespace tarvex::contracts
