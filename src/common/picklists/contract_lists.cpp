// The contract and symbol pick lists. "conthelp" lists the live contracts of
// the contract master; "conthelpCN" is the same list in its closing-price
// mode (the series with a closing price on CN_Date), which callers that set
// v_helpfromCN open. Both narrow by the contract name after its six-letter
// instrument type and count a contract without an exchange as NFO.
// "symbolhelp" lists the instrument types and symbols of the symbol master,
// "inshelp" the contracts of one instrument type.
#include "common/picklists/configurations.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"

#include <fmt/format.h>

namespace tarvex::picklists {

namespace {

using Kind = InputControl::Kind;

// The same one-space name as configurations.cpp's pick column, kept as a separate constant in this
// file.
constexpr const char* kPickColumn = " ";

// A date input (dd-mm-yyyy) compared with a column when it is given.
Filter date_filter(std::string input, std::string column, std::string op) {
    return {.input = input, .clause = [column, op](const std::string& v, Binder& bind) {
                // The text is converted by ParseDate before it is bound, so the column is compared
                // with a date value; an empty input adds nothing.
                return v.empty() ? Clause{}
                                 : Clause{.where = fmt::format("{} {} {}", column, op, bind(ParseDate(v)))};
            }};
}

Filter exchange_filter() {
    return {.input = "Exchange", .clause = [](const std::string& v, Binder& bind) {
                // Always adds a condition: an empty input means "NFO", and a contract with no
                // exchange counts as NFO, so "" matches both null and NFO rows.
                return Clause{.where = "COALESCE(EXCHANGE, 'NFO') = " + bind(v.empty() ? "NFO" : v)};
            }};
}

// The company's further exchanges when BSE F&O is enabled, then "NFO".
InputControl exchange_combo() {
    return {.kind = Kind::Combo,
            .input = "Exchange",
            .label = "Exchange",
            .object_name = "Combo1",
            .items_query = [](const Session& s) {
                const bool all = FirmVariants(s.company.CompanyName).is(Variant::AllFurtherExchanges);
                // PARA_FIXES exchanges are listed only if some PARA row has bsefo 'Y'; without
                // AllFurtherExchanges, NCOM and BCOM are left out. The last key puts NFO at the
                // end; the other exchanges have no fixed order.
                return BoundQuery{
                    fmt::format("SELECT exchange FROM (SELECT exchange, 0 AS last FROM {} WHERE exchange IS NOT NULL "
                                "{} AND EXISTS (SELECT 1 FROM {} WHERE bsefo = 'Y') "
                                "UNION ALL SELECT 'NFO', 1) x ORDER BY last",
                                s.table("PARA_FIXES"), all ? "" : "AND exchange NOT IN ('NCOM', 'BCOM')",
                                s.table("PARA")),
                    {}};
            },
            .initial = "NFO",
            .editable = true,
            .upper_typing = true};
}

PickListConfig conthelp() {
    PickListConfig c;
    c.window = "conthelp";
    c.caption = "Contract Help";
    c.source = [](const Session& s, const SegmentSchemas&) { return s.table("CONTRACTS"); };
    c.columns = {{"CONTNAME", "CONTNAME", "CONTNAME", 3500},
                 {"SYMBOL", "SYMBOL", "SYMBOL", 0},
                 {"EXCH", "COALESCE(EXCHANGE, 'NFO')", "EXCHANGE", 0}};
    c.search = {{"Symbol", "substr(CONTNAME, 7)", ""}};
    c.search_label = "Symbol";
    c.upper_typing = true;
    // v_expdate keeps expiries on or after the date, v_expdate1 keeps one exact expiry, and
    // V_INS_TYPE compares INSTRUMENT_TYPE when given.
    c.filters = {date_filter("v_expdate", "EXPIRYDATE", ">="),
                 {.input = "V_INS_TYPE",
                  .clause = [](const std::string& v, Binder& bind) {
                      return v.empty() ? Clause{} : Clause{.where = "INSTRUMENT_TYPE = " + bind(v)};
                  }},
                 date_filter("v_expdate1", "EXPIRYDATE", "="), exchange_filter()};
    c.controls = {exchange_combo()};
    c.inputs = {"v_expdate", "V_INS_TYPE", "v_expdate1", "Exchange"};
    c.results = {{"v_cont", "CONTNAME"}, {"V_Symbol", "SYMBOL"}, {"v_exch", "EXCH"}};
    c.order = "EXPIRYDATE";
    c.key = "CONTNAME, ROW_ID";
    c.exit_caption = "Close";
    return c;
}

PickListConfig conthelp_cn() {
    // Keeps conthelp's search, exchange combo, EXPIRYDATE order and Close caption; the source,
    // columns, filters, inputs, results and key are replaced.
    PickListConfig c = conthelp();
    c.window = "conthelpCN";
    c.source = [](const Session& s, const SegmentSchemas&) { return s.table("FODAILYPRICE"); };
    c.columns = {{"CONTNAME", "CONTNAME", "CONTNAME", 3500},
                 {"OPTIONTYPE", "OPTIONTYPE", "OPTIONTYPE", 0},
                 {"STRIKEPRICE", "STRIKEPRICE", "STRIKEPRICE", 0},
                 {"SYM", "substr(CONTNAME, 7, length(CONTNAME) - 15)", "SYMBOL", 0},
                 {"EXCH", "COALESCE(EXCHANGE, 'NFO')", "EXCHANGE", 0},
                 {"STK", "COALESCE(STRIKEPRICE, 0)", "", 0}};
    // Without a date nothing is listed.
    c.filters = {{.input = "CN_Date",
                  .clause = [](const std::string& v, Binder& bind) {
                      // The parsed date is compared with WDATE, the price date of FODAILYPRICE.
                      return Clause{.where = v.empty() ? "false" : "WDATE = " + bind(ParseDate(v))};
                  }},
                 {.input = "V_INS_TYPE",
                  .clause = [](const std::string& v, Binder& bind) {
                      // Here the type narrows by the start of CONTNAME, through the pattern
                      // like_prefix builds, since this source is filtered by contract name.
                      return v.empty() ? Clause{} : Clause{.where = "CONTNAME LIKE " + bind(like_prefix(v))};
                  }},
                 date_filter("v_expdate1", "EXPIRYDATE", "="), exchange_filter()};
    c.inputs = {"CN_Date", "V_INS_TYPE", "v_expdate1", "Exchange"};
    c.results = {{"v_cont", "CONTNAME"}, {"V_Symbol", "SYM"},        {"v_exch", "EXCH"},
                 {"v_opttype", "OPTIONTYPE"}, {"v_stkprice", "STK"}};
    c.key = "CONTNAME, OPTIONTYPE, STRIKEPRICE";
    return c;
}

PickListConfig symbolhelp() {
    PickListConfig c;
    c.window = "symbolhelp";
    c.caption = "Symbol Help";
    c.source = [](const Session& s, const SegmentSchemas&) { return s.table("FOINSTRUMENTS"); };
    c.columns = {{"INSTRUMENT_TYPE", "INSTRUMENT_TYPE", "Index", 0}, {"INSTRUMENT", "INSTRUMENT", "Symbol", 2000}};
    c.distinct = true;
    c.where = {"INSTRUMENT IS NOT NULL"};
    c.search = {{"Symbol", "INSTRUMENT", ""}};
    c.search_label = "Symbol";
    c.upper_typing = true;
    c.strip_apostrophes = true;
    // v_instype is both this filter's input and one of the list's results.
    c.filters = {{.input = "v_instype", .clause = [](const std::string& v, Binder& bind) {
                      return v.empty() ? Clause{} : Clause{.where = "INSTRUMENT_TYPE = " + bind(v)};
                  }}};
    c.inputs = {"v_instype"};
    c.results = {{"v_instype", "INSTRUMENT_TYPE"}, {"V_Symbol", "INSTRUMENT"}};
    c.key = "INSTRUMENT_TYPE, INSTRUMENT";
    c.narrow_in_memory = true;
    c.exit_caption = "Close";
    return c;
}

PickListConfig inshelp() {
    PickListConfig c;
    c.window = "inshelp";
    c.caption = "Instrument Help";
    c.source = [](const Session& s, const SegmentSchemas&) { return s.table("CONTRACTS"); };
    c.columns = {{kPickColumn, "''", kPickColumn, 200},
                 {"INSTRUMENT_TYPE", "INSTRUMENT_TYPE", "Instrument", 900},
                 {"SYMBOL", "SYMBOL", "Symbol", 1400},
                 {"EXPDATE", "to_char(EXPIRYDATE, 'DD-MM-YYYY')", "Exp. Date", 1300},
                 {"LOTSIZE", "LOTSIZE", "Lot Size", 1000}};
    c.search = {{"Symbol", "SYMBOL", ""}};
    c.search_label = "Search On Symbol";
    c.upper_typing = true;
    // An empty type lists nothing.
    c.filters = {{.input = "conttype", .clause = [](const std::string& v, Binder& bind) {
                      // The type is bound as a LIKE pattern, so any % or _ in it act as wildcards.
                      return Clause{.where = v.empty() ? "false" : "INSTRUMENT_TYPE LIKE " + bind(v)};
                  }}};
    c.inputs = {"conttype"};
    c.results = {{"V_Symbol", "SYMBOL"}, {"v_expdate", "EXPDATE"}};
    c.choose_column = kPickColumn;
    c.enter_chooses = false;
    c.key = "ROW_ID";
    c.narrow_in_memory = true;
    c.exit_caption = "Close";
    return c;
}

}  // namespace

// Builds new configurations on each call; pick_list keeps its own copy in a static.
std::vector<PickListConfig> contract_pick_lists() { return {conthelp(), conthelp_cn(), symbolhelp(), inshelp()}; }

}  // namespace tarvex::picklists
