// The closing price import: the window's fields as one input, the
// dispatcher behind "Import(F9)", and every reader of the exchanges' price
// files as an operation.
//
// Each reader checks its file whole before it writes: a missing file, a file
// of another date or exchange is refused with the reader's own message; a
// file with rejected lines (a field that is not a number or a date, a line of
// another date, a contract given twice) ends with "import Aborted" and the
// lines named. Only then, in one transaction, the rows the file replaces are
// deleted and the new ones inserted, so a refused file leaves the day's
// prices as they were. A question (re-import) is asked before the
// transaction opens.
#pragma once

#include "masters/prices/price_files.h"

#include <string>

namespace tarvex::prices {

// The file types of the window, in the order of its list.
inline constexpr const char* kFileTypes[] = {
    "CN File(F&O Mkt)", "CN File(Cash Mkt)", "PS03 File", "MD File(F&O Mkt)", "MD File(Cash Mkt)", "CSV File",
    "BCX_MS File",      "ICCL_BFO",          "ICCL_BFO_POCM", "ICCL POCM File(On Expiry)", "EQD", "NCL"};

struct PriceImportInput {
    std::string file_type = "CN File(F&O Mkt)";  // Combo1
    std::string trade_date;                       // Text1, dd-mm-yyyy
    std::string file;                             // Text2
    std::string exchange = "NFO";                 // Combo2
    bool delete_for_day = false;                  // Check1 "Delete For The Day"
    bool using_loader = true;                     // Check2 "Using Loader"
    bool ltp_rates = false;                       // Check3 "Import For LTP Rates"
    bool expiry_day_prices = false;               // Check4 "Price Import On Expiry Day(BSEFO)"
    bool expiry_rate_2 = false;                   // Check5 "Expiry Rate II"
    bool expiry_rate_mfo = false;                 // Check6 "Expiry Rate For MFO"
    bool option_rate = false;                     // Check7 "For Option Rate"
    bool bse_symbol_only = false;                 // Check8 "BSE Symbol Only"
    bool nse_symbol_only_iccl = false;            // Check9 "NSE Symbol Only for ICCL"
    bool exp_day_bse_symbol = false;              // Check10 "Exp. Day BSE Symbol Only"
    // Set while the trade import runs on its timer: success messages are
    // left out, failures are shown.
    bool TimerImportMode = false;
};

// "Import(F9)": chooses the reader by file type, exchange and boxes.
ImportResult ImportClosingPrices(Session& s, const PriceImportInput& in, Prompter& p);
// "Delete For The Day": the rows the chosen file type replaces, in one
// transaction; says when there was nothing to delete.
ImportResult DeleteClosingPricesForDay(Session& s, const PriceImportInput& in, Prompter& p);

// The default file name of the NSE F&O CN file: folder, "F_CN01_NSE_",
// the date as ddmmyyyy, ".Csv"; empty for other file types.
std::string DefaultPriceFileName(std::string_view file_type, std::string_view folder, std::string_view trade_date);

// F&O CN files (NSE, BSE, ICCL).
ImportResult CnMktImport_New(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult cnmktimport(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult CnMktImport_BFO_New(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult ICCLImport_BFO_New(Session& s, const PriceImportInput& in, Prompter& p);
// ICCL POCM files of BSE F&O: the day's prices, and on expiry the
// underlyings' prices.
ImportResult ICCLPOCMimport(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult ICCLPOCMCashimport(Session& s, const PriceImportInput& in, Prompter& p);
// Expiry-day prices of SENSEX, SENSEX50 and BANKEX from the BSE price file.
ImportResult EXPDAYBSESYMBOL(Session& s, const PriceImportInput& in, Prompter& p);
// EQD and NCL files.
ImportResult EQD(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult NCLIMPORT(Session& s, const PriceImportInput& in, Prompter& p);
// The market watch's last-traded-price snapshot into FODAILYPRICE_NEW.
ImportResult RateImport_New(Session& s, const PriceImportInput& in, Prompter& p);
// MD file of the F&O market (line by line and through the loader layout).
ImportResult mdmktimport(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult mdmktimport_New(Session& s, const PriceImportInput& in, Prompter& p);
// Cash-market and PS03 files.
ImportResult ps03import(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult cncashimport(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult mdcashimport(Session& s, const PriceImportInput& in, Prompter& p);
// CSV files of NSE, BSE and MCX-SX.
ImportResult CSVFile_Import(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult CSVFile_Import_bse(Session& s, const PriceImportInput& in, Prompter& p);
ImportResult CSVFile_Import_mcx(Session& s, const PriceImportInput& in, Prompter& p);

// Copies the day's expiring futures prices of the exchange into the
// underlying prices, after the re-import question; Declined on No.
ImportResult SaveExpiryClosingPrices(Session& s, std::string_view trade_date, std::string_view exchange, Prompter& p);

// Commodity exchanges. `delete_only` is "Delete For The Day".
struct CommodityImportInput {
    std::string trade_date;
    std::string file;
    bool delete_only = false;
    std::string exchange;  // ICEX only: the window's exchange
};
ImportResult ImportMcxClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p);
ImportResult ImportNcdexClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p);
ImportResult ImportBcomClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p);
ImportResult ImportNcomClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p);
ImportResult ImportIcexClosingPrices(Session& s, const CommodityImportInput& in, Prompter& p);

}  // namespace tarvex::prices
