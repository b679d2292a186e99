/*
 * Routes the closing-price window's Import and Delete actions to the readers declared in
 * price_import.h. ImportClosingPrices picks exactly one reader by testing the file type, exchange
 * and check boxes in a fixed order. The commodity exchanges go through a wrapper that passes a
 * reader only the fields it reads and adds the closing message. DeleteClosingPricesForDay chooses
 * which of the two price tables the file type replaces and deletes from them in one transaction.
 * DefaultPriceFileName builds the NSE CN file's default name.
 */
#include "masters/prices/price_import.h"

#include "common/run_lock.h"
#include "common/db/primitives.h"

#include <fmt/format.h>

namespace tarvex::prices {

namespace {

bool is(std::string_view a, std::string_view b) { return a == b; }

// Names both the file type and the exchange, so the operator sees which combination none of the
// branches of ImportClosingPrices took (for example "BCX_MS File" for NFO).
ImportResult no_reader(Prompter& p, const PriceImportInput& in) {
    return finish(p, ImportOutcome::NoReader, MsgKind::Validate,
                  fmt::format("There is no reader for \"{}\" files of {}; nothing was imported", in.file_type,
                              in.exchange));
}

ImportResult commodity(Session& s, const PriceImportInput& in, Prompter& p,
                       ImportResult (*reader)(Session&, const CommodityImportInput&, Prompter&)) {
    // A commodity reader gets only the date, the file, the delete box (as delete_only) and the
    // exchange; the other boxes, TimerImportMode included, are not passed to it.
    CommodityImportInput ci{in.trade_date, in.file, in.delete_for_day, in.exchange};
    auto r = reader(s, ci, p);
    switch (r.outcome) {
        case ImportOutcome::Imported: {
            // The fixed success line comes first, and the reader's own message, if any, follows
            // after a blank line; the combined text replaces r.message so the caller keeps what
            // was shown.
            std::string text = "Closing Rates Imported Successfully";
            if (!r.message.empty()) text += "\n\n" + r.message;
            r.message = text;
            p.message(text);
            break;
        }
        case ImportOutcome::Deleted:
            r.message = "Closing Price Successfully Deleted";
            p.message(r.message);
            break;
        default: break;  // the reader has said why
    }
    return r;
}

}  // namespace

std::string DefaultPriceFileName(std::string_view file_type, std::string_view folder, std::string_view trade_date) {
    if (file_type != "CN File(F&O Mkt)") return {};
    // The date's dashes are dropped; for example, folder "C:\rates" with "28-03-2024" gives
    // "C:\rates/F_CN01_NSE_28032024.Csv", and an empty folder gives the bare name.
    std::string digits;
    for (char c : trade_date)
        if (c != '-') digits.push_back(c);
    std::string out(folder);
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
    return out + "F_CN01_NSE_" + digits + ".Csv";
}

ImportResult DeleteClosingPricesForDay(Session& s, const PriceImportInput& in, Prompter& p) {
    const auto d = ParseDate(in.trade_date);
    const std::string& x = in.exchange;
    const std::string letter = symbol_price_code(x);
    long long n = 0;
    // Cleared only in the BSE-Symbol-Only branch, which deletes nothing and gets its own message
    // below.
    bool scope = true;
    db::Transaction t(s.db());
    // Only the first matching branch runs. BFO clears both tables whatever the file type, and MFO
    // with its expiry box clears only the "M" underlying prices. The cash CN file clears only the
    // exchange's underlying prices, the cash MD file clears every exchange's (empty code), and
    // anything else clears only FODAILYPRICE.
    if (x == "BFO") {
        n += delete_daily_prices(s, d, x);
        n += delete_symbol_prices(s, d, letter);
    } else if (x == "MFO" && in.expiry_rate_mfo) {
        n += delete_symbol_prices(s, d, "M");
    } else if (is(in.file_type, "CN File(F&O Mkt)") && in.bse_symbol_only) {
        scope = false;
    } else if (is(in.file_type, "CN File(Cash Mkt)")) {
        n += delete_symbol_prices(s, d, letter);
    } else if (is(in.file_type, "MD File(Cash Mkt)")) {
        n += delete_symbol_prices(s, d, "");
    } else {
        n += delete_daily_prices(s, d, x);
    }
    // Committed even when the branch ran no delete.
    t.commit();
    // This is tested before the count, so the case is reported as a validation although n is 0.
    if (!scope)
        return finish(p, ImportOutcome::NothingDeleted, MsgKind::Validate,
                      "With \"BSE Symbol Only\" ticked the day's prices are kept; nothing was deleted");
    if (n == 0)
        return finish(p, ImportOutcome::NothingDeleted, MsgKind::Message,
                      fmt::format("No closing prices of {} for {} to delete", format_date(d), x));
    return finish(p, ImportOutcome::Deleted, MsgKind::Message, "Closing Price Successfully Deleted", n);
}

ImportResult ImportClosingPrices(Session& s, const PriceImportInput& in, Prompter& p) {
    const std::string& x = in.exchange;
    const std::string& ft = in.file_type;
    // The guard is named by the exchange and lives until the chosen reader returns.
    RunGuard one_at_a_time(s, "closing price import of " + x);
    // NCL, the expiry-day BSE symbol box and EQD are tested before any exchange, so they take
    // their reader whichever exchange is chosen, and the delete box is not tested for them here.
    if (is(ft, "NCL")) return NCLIMPORT(s, in, p);
    if (in.exp_day_bse_symbol) return EXPDAYBSESYMBOL(s, in, p);
    if (is(ft, "EQD")) return EQD(s, in, p);
    // BFO and MFO test the delete box before their file types. A BFO file type not listed falls to
    // the BSE CSV reader, and MFO always uses the MCX CSV reader.
    if (x == "BFO") {
        if (in.delete_for_day) return DeleteClosingPricesForDay(s, in, p);
        if (is(ft, "CN File(F&O Mkt)")) return CnMktImport_BFO_New(s, in, p);
        if (is(ft, "ICCL_BFO")) return ICCLImport_BFO_New(s, in, p);
        if (is(ft, "ICCL_BFO_POCM")) return ICCLPOCMimport(s, in, p);
        if (is(ft, "ICCL POCM File(On Expiry)")) return ICCLPOCMCashimport(s, in, p);
        return CSVFile_Import_bse(s, in, p);
    }
    if (x == "MFO") {
        if (in.delete_for_day) return DeleteClosingPricesForDay(s, in, p);
        return CSVFile_Import_mcx(s, in, p);
    }
    if (x == "BCOM") return commodity(s, in, p, ImportBcomClosingPrices);
    if (x == "NCOM") return commodity(s, in, p, ImportNcomClosingPrices);
    if (x == "MCXCO") return commodity(s, in, p, ImportMcxClosingPrices);
    if (x == "NCDEX") return commodity(s, in, p, ImportNcdexClosingPrices);
    if (x == "ICEX") return commodity(s, in, p, ImportIcexClosingPrices);
    // For the remaining exchanges the LTP box wins over the delete box, and Using Loader picks
    // between the two MD and the two CN F&O readers.
    if (in.ltp_rates) return RateImport_New(s, in, p);
    if (in.delete_for_day) return DeleteClosingPricesForDay(s, in, p);
    if (is(ft, "MD File(F&O Mkt)")) return in.using_loader ? mdmktimport_New(s, in, p) : mdmktimport(s, in, p);
    if (is(ft, "CN File(F&O Mkt)")) return in.using_loader ? CnMktImport_New(s, in, p) : cnmktimport(s, in, p);
    if (is(ft, "PS03 File")) return ps03import(s, in, p);
    if (is(ft, "CN File(Cash Mkt)")) return cncashimport(s, in, p);
    if (is(ft, "MD File(Cash Mkt)")) return mdcashimport(s, in, p);
    if (is(ft, "CSV File")) return CSVFile_Import(s, in, p);
    return no_reader(p, in);
}

}  // namespace tarvex::prices
