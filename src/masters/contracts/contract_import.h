// Contract master import: every exchange's contract file reader, as one
// operation behind the "Contract Master Import" window.
//
// Each reader parses its file with string views and checks every line; the
// good lines become staged contracts. A file with a rejected line changes
// nothing. The staged rows go by COPY into a temporary table, and set-based
// statements in one transaction update the lot sizes of contracts that exist
// and insert the ones that are missing (one row per contract name and
// exchange). No loader process, control file or extra account is involved.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/bulk_load.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::contracts {

// Columns that only the commodity layouts fill.
struct CommodityColumns {
    std::string cmultiplier, strike, opttype, multinum, multideno, priceunit, qty, delvlot, delvunit, mkttype,
        status, uniqueid;
};

// One contract as a reader found it. Numbers are decimal texts; empty is null.
struct StagedContract {
    long line = 0;
    std::string instrument_type, symbol, contname, interopsymbol;
    db::Date expiry{};
    std::string lotsize;
    // Null while every commodity column is empty: the large equity files then
    // carry one pointer per contract instead of twelve empty texts.
    std::unique_ptr<CommodityColumns> commodity;

    // The commodity columns, made on first use.
    CommodityColumns& commodity_columns() {
        if (!commodity) commodity = std::make_unique<CommodityColumns>();
        return *commodity;
    }
};

struct ParsedFile {
    long lines_read = 0;
    std::vector<StagedContract> rows;
    std::vector<db::RejectedLine> rejected;
};

// How the staged contracts meet the master.
struct ApplyPolicy {
    std::string exchange;                  // written into new rows and matched as NVL(EXCHANGE,'NFO')
    std::optional<db::Date> insert_after;  // only contracts expiring after this are added
    bool insert_new = true;
    bool update_lot_size = true;           // existing contracts of the file take the file's lot size
    bool update_multiplier = false;        // and CMULTIPLIER
    bool update_status = false;            // and STATUS
    bool largest_lot = false;              // a contract's lot size: largest of its lines, else its last line's
    bool copy_sensex_to_nfo = false;       // BSE SENSEX contracts that NFO lacks get an NFO row
};

struct ApplyResult {
    long long inserted = 0;
    long long updated = 0;
};

// Stages the rows and applies them in one transaction (joining a caller's).
ApplyResult apply_staged_contracts(Session& s, const std::vector<StagedContract>& rows, const ApplyPolicy& policy);

// The readers, one per layout. `reference` is the window's "Date".
ParsedFile parse_nse_contract_file(std::string_view content);
ParsedFile parse_bse_eqd_file(std::string_view content, bool new_layout);
ParsedFile parse_bse_cn01_file(std::string_view content, bool iccl_bse_symbol, bool bfo);
ParsedFile parse_mcx_file(std::string_view content, std::string_view exchange);  // MFO, BCOM, MCXCO
ParsedFile parse_ncom_file(std::string_view content);
ParsedFile parse_ncdex_file(std::string_view content);
ParsedFile parse_icex_file(std::string_view content);

// The window's fields.
struct ContractImportInput {
    std::string date;          // "Date" (Text1), dd-mm-yyyy; empty means today
    std::string exchange;      // Combo1
    std::string file;          // Text2
    bool using_loader = false; // Check1
    bool new_bsefo = false;    // Check2
    bool new_cn01 = false;     // Check3
    bool iccl_bse_symbol = false;  // Check4
};

struct ContractImportResult {
    bool ran = false;          // a reader ran and its changes were committed
    long long records = 0;     // contracts added ("Records")
    long long updated = 0;     // existing contracts whose lot size changed
    long lines_read = 0;
    std::vector<db::RejectedLine> rejected;
};

// Import(F9): picks the reader by exchange and check boxes, reports through
// the prompter. An exchange without a reader does nothing and says nothing.
ContractImportResult ImportContractMaster(Session& s, const ContractImportInput& in, Prompter& p);

// Double contracts: names standing more than once for an exchange among the
// contracts expiring on or after `from`.
std::vector<std::string> ListDoubleContracts(Session& s, std::string_view exchange, const db::Date& from);
// Keeps the lowest row_id of each such name, in one transaction; returns the
// rows deleted.
long long DeleteDoubleContracts(Session& s, std::string_view exchange, const db::Date& from);

// Appends a value in COPY text form (tab-separated, \N for null).

// The leading number of a text ("50 lots" -> "50", "x" -> "0").
std::string leading_number(std::string_view text);

}  // namespace tarvex::contracts
