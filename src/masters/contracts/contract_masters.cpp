/*
 * Reads and writes the small master tables through the session's connection, addressing each table
 * by the name Session::table gives it. Contract-code, symbol, instrument and scrip saves run an
 * UPDATE on the key first. Where an INSERT follows because no row changed, both statements are
 * wrapped in one db::Transaction so the pair commits together. Results reach the user only through
 * the Prompter: validate for refused input, message after a write.
 */
#include "masters/contracts/contract_masters.h"

#include "common/db/primitives.h"
#include "masters/contracts/contract_import.h"
#include "masters/contracts/contract_name.h"

#include <fmt/format.h>

namespace tarvex::contracts {

// Keeps the database's row order. With distinct set, each type stays at its first position by a
// linear search of what is already collected, so ["A","B","A"] yields ["A","B"].
std::vector<std::string> InstrumentTypes(Session& s, bool distinct) {
    std::vector<std::string> out;
    for (auto r : s.db().exec("SELECT instrument_type FROM " + s.table("INSTRUMENTS"))) {
        auto t = r[0].text();
        if (distinct && std::find(out.begin(), out.end(), t) != out.end()) continue;
        out.push_back(std::move(t));
    }
    return out;
}

// ---- Contract master codes (contspec) ----

std::optional<ContractCodes> GetContractCodes(Session& s, std::string_view type, std::string_view symbol,
                                              std::string_view expiry) {
    // Several contracts can share type, symbol and expiry, since saves below write them together.
    // ORDER BY row_id makes the lowest row_id the one reported, rather than whichever row the
    // planner returns first.
    auto row = s.db()
                   .exec(fmt::format("SELECT bcode, rcode FROM {} WHERE instrument_type = $1 AND symbol = $2 "
                                     "AND expirydate = $3 ORDER BY row_id LIMIT 1",
                                     s.table("CONTRACTS")),
                         {type, symbol, ParseDate(expiry)})
                   .optional_row();
    if (!row) return std::nullopt;
    return ContractCodes{(*row)[0].text(), (*row)[1].text()};
}

long long SaveContractCodes(Session& s, const ContractSpecInput& in, Prompter& p) {
    // Matches only on type, symbol and the parsed expiry, so one save writes the same B and R
    // codes to every matching row; the affected count may be zero.
    auto n = s.db()
                 .exec(fmt::format("UPDATE {} SET bcode = $4, rcode = $5 WHERE instrument_type = $1 AND symbol = $2 "
                                   "AND expirydate = $3",
                                   s.table("CONTRACTS")),
                       {in.index, in.symbol, ParseDate(in.expiry), in.bcode, in.rcode})
                 .affected();
    // Shown whatever the count, including zero.
    p.message("Contract Details Successfully Saved");
    return n;
}

long long DeleteSymbolExpiry(Session& s, std::string_view symbol, std::string_view expiry) {
    // An empty symbol or expiry returns 0 before any statement is run.
    if (symbol.empty() || expiry.empty()) return 0;
    return s.db()
        .exec(fmt::format("DELETE FROM {} WHERE symbol = $1 AND expirydate = $2", s.table("CONTRACTS")),
              {symbol, ParseDate(expiry)})
        .affected();
}

// Unlike ContractName, the expiry is written as digits and nothing is upper-cased: type "FUTIDX",
// symbol " ABC " and an expiry that ParseDate reads as 28 January 2021 give "FUTIDXABC28012021".
std::string ContractSpecName(std::string_view type, std::string_view symbol, std::string_view expiry) {
    const db::Date d = ParseDate(expiry);
    return fmt::format("{}{}{:02d}{:02d}{:04d}", type, trim_copy(symbol), unsigned(d.day()), unsigned(d.month()),
                       int(d.year()));
}

// ---- Symbol master ----

std::optional<SymbolDetails> SymbolData(Session& s, std::string_view type, std::string_view symbol) {
    // Both columns are cast to text in SQL, so the numeric values come back as the database prints
    // them.
    auto row = s.db()
                   .exec(fmt::format("SELECT lotsize::text, mtmvalper::text FROM {} WHERE instrument_type = $1 "
                                     "AND instrument = $2 LIMIT 1",
                                     s.table("FOINSTRUMENTS")),
                         {type, symbol})
                   .optional_row();
    if (!row) return std::nullopt;
    return SymbolDetails{(*row)[0].text(), (*row)[1].text()};
}

bool SaveSymbol(Session& s, const SymbolInput& in, Prompter& p) {
    if (in.index.empty()) {
        p.validate("Index is Missing!");
        return false;
    }
    if (in.symbol.empty()) {
        p.validate("Symbol is Missing!");
        return false;
    }
    // Both boxes are trimmed before any check, so "  75 " is read as "75".
    const std::string lot = trim_copy(in.lot), mtm = trim_copy(in.mtm);
    // An empty lot passes; only non-empty text that is_number_text rejects is refused.
    if (!lot.empty() && !is_number_text(lot)) {
        p.validate("Regular Lot is not a number!");
        return false;
    }
    auto& con = s.db();
    // The UPDATE and the possible INSERT share this transaction; the MTM validation return below
    // leaves it uncommitted.
    db::Transaction tx(con);
    // A row that exists takes the lot size (null when empty) and the leading
    // number of the MTM % (0 when empty).
    auto changed = con.exec(fmt::format("UPDATE {} SET lotsize = $3::numeric, mtmvalper = $4::numeric "
                                        "WHERE instrument_type = $1 AND instrument = $2",
                                        s.table("FOINSTRUMENTS")),
                            {in.index, in.symbol, lot, leading_number(mtm)})
                       .affected();
    // The MTM box is checked only here, on the insert path. An existing row takes
    // leading_number(mtm) in the UPDATE above, while a new row is given the trimmed text itself.
    if (changed == 0) {
        if (!mtm.empty() && !is_number_text(mtm)) {
            p.validate("MTM % is not a number!");
            return false;
        }
        con.exec(fmt::format("INSERT INTO {} (instrument_type, instrument, lotsize, mtmvalper) "
                             "VALUES ($1, $2, $3::numeric, $4::numeric)",
                             s.table("FOINSTRUMENTS")),
                 {in.index, in.symbol, lot, mtm});
    }
    // Nothing is kept until this commit; the validation return above exits without reaching it.
    tx.commit();
    p.message("symbol Details Successfully Added/Updated");
    return true;
}

// ---- Instrument master ----

std::optional<std::string> InstrumentLotSize(Session& s, std::string_view type) {
    // If INSTRUMENTS holds the type more than once, LIMIT 1 takes whichever matching row the
    // database returns first.
    auto row = s.db()
                   .exec(fmt::format("SELECT lotsize::text FROM {} WHERE instrument_type = $1 LIMIT 1",
                                     s.table("INSTRUMENTS")),
                         {type})
                   .optional_row();
    // A missing row and an empty lot text are both reported as nullopt.
    if (!row || (*row)[0].text().empty()) return std::nullopt;
    return (*row)[0].text();
}

bool SaveInstrument(Session& s, std::string_view type_typed, std::string_view lot_typed, Prompter& p) {
    const std::string type = trim_copy(type_typed), lot = trim_copy(lot_typed);
    if (type.empty()) {
        p.validate("Instrument Type is Mandatory.");
        return false;
    }
    if (lot.empty()) {
        p.validate("Lot Size is Mandatory.");
        return false;
    }
    // The checks run left to right, so std::stoi only ever sees one to four digits: "0999" passes
    // as 999, "1001" fails the 1000 bound, "12345" fails on length and "7.5" fails the digit test.
    if (lot.find_first_not_of("0123456789") != std::string::npos || lot.size() > 4 || std::stoi(lot) > 1000) {
        p.validate("Lot Size must be a whole number up to 1000.");
        return false;
    }
    auto& con = s.db();
    db::Transaction tx(con);
    auto changed = con.exec(fmt::format("UPDATE {} SET lotsize = $2::numeric WHERE instrument_type = $1",
                                        s.table("INSTRUMENTS")),
                            {type, lot})
                       .affected();
    // No row of the type changed, so the type is new and gets its own row.
    if (changed == 0)
        con.exec(fmt::format("INSERT INTO {} (instrument_type, lotsize) VALUES ($1, $2::numeric)",
                             s.table("INSTRUMENTS")),
                 {type, lot});
    tx.commit();
    p.message("Instrument Updated.");
    return true;
}

// ---- Scrip master ----

std::optional<Scrip> ShowScrip(Session& s, std::string_view code) {
    // to_char with FM9999999990.00 writes exactly two decimals with no padding, so a null variance
    // becomes "0.00" and 12.5 becomes "12.50".
    auto row = s.db()
                   .exec(fmt::format("SELECT sh_code, sh_name, sh_symbol, sh_series, isincode, "
                                     "to_char(COALESCE(variance, 0), 'FM9999999990.00') FROM {} WHERE sh_code = $1 "
                                     "LIMIT 1",
                                     s.table("SHAREMST")),
                         {code})
                   .optional_row();
    if (!row) return std::nullopt;
    const auto& r = *row;
    return Scrip{r[0].text(), r[1].text(), r[2].text(), r[3].text(), r[4].text(), r[5].text()};
}

bool SaveScrip(Session& s, const Scrip& in, Prompter& p) {
    // Returns before any transaction is opened, without a prompt.
    if (in.code.empty() || in.symbol.empty()) return false;
    auto& con = s.db();
    db::Transaction tx(con);
    // One parameter list serves both statements because the UPDATE and the INSERT number the
    // columns identically, $1 code through $6 variance. The variance goes through leading_number
    // before the numeric cast.
    const std::vector<db::Param> values{in.code, in.name, in.symbol, in.series, in.isin, leading_number(in.variance)};
    auto changed = con.exec(fmt::format("UPDATE {} SET sh_name = $2, sh_symbol = $3, sh_series = $4, isincode = $5, "
                                        "variance = $6::numeric WHERE sh_code = $1",
                                        s.table("SHAREMST")),
                            values)
                       .affected();
    if (changed == 0)
        con.exec(fmt::format("INSERT INTO {} (sh_code, sh_name, sh_symbol, sh_series, isincode, variance) "
                             "VALUES ($1, $2, $3, $4, $5, $6::numeric)",
                             s.table("SHAREMST")),
                 values);
    tx.commit();
    p.message("Scrip Successfully Updated");
    return true;
}

bool DeleteScrip(Session& s, std::string_view code, Prompter& p) {
    if (code.empty()) return false;
    // Deletes every row of the code. The count is not read, so the message below appears even when
    // nothing matched.
    s.db().exec(fmt::format("DELETE FROM {} WHERE sh_code = $1", s.table("SHAREMST")), {code});
    p.message("Scrip Successfully Deleted");
    return true;
}

}  // namespace tarvex::contracts
