// Closing-price tables: the daily contract prices, the underlying (symbol)
// prices, the last-traded-price snapshot, and the staging layouts of the
// exchanges' price files.
//
// A contract price is one row per date, contract, strike, option type and
// exchange; the unique index says so with the readers' defaults (a null
// strike is 0, a null option type "FF", a null exchange "NFO"), so a
// re-import can only replace, never duplicate. The staging layouts are kept
// for the files' column order; imports stage in temporary tables of their
// own run.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

#include <string>
#include <vector>

namespace tarvex::schema {

namespace {

std::vector<Column> text_columns(const std::string& prefix, int from, int to, const std::string& type) {
    std::vector<Column> out;
    for (int i = from; i <= to; ++i) out.push_back({.name = prefix + std::to_string(i), .type = type});
    return out;
}

void append(std::vector<Column>& to, std::vector<Column> more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

void declare_price_tables(Catalogue& c) {
    c.table({.name = "FODAILYPRICE",
             .columns = {{.name = "WDATE", .type = "date"},
                         {.name = "CONTNAME", .type = "varchar(60)"},
                         {.name = "STRIKEPRICE", .type = "numeric(15,4)"},
                         {.name = "OPTIONTYPE", .type = "varchar(10)"},
                         {.name = "CLOSPRICE", .type = "numeric(18,4)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "RATE_OPTION", .type = "numeric(14,4)"},
                         {.name = "NEAREXPFLAG", .type = "varchar(1)"},
                         {.name = "NSESYMBOL", .type = "varchar(50)"},
                         {.name = "SYM", .type = "varchar(30)"},
                         {.name = "OPN_INTREST", .type = "numeric(18,4)"},
                         {.name = "FILLER1", .type = "varchar(50)"},
                         {.name = "FILLER2", .type = "varchar(50)"}},
             // The upgrader lower-cases index text, so the defaults are
             // written upper('…') to survive it.
             .indexes = {{.name = "FODAILYPRICE_KEY",
                          .columns = {"WDATE", "CONTNAME", "(COALESCE(STRIKEPRICE, 0))",
                                      "(COALESCE(OPTIONTYPE, UPPER('ff')))", "(COALESCE(EXCHANGE, UPPER('nfo')))"},
                          .unique = true}},
             .family = "prices"});
    c.table({.name = "FOSYMBOLCLOSPRICE",
             .columns = {{.name = "WDATE", .type = "date"},
                         {.name = "SYMBOL", .type = "varchar(30)"},
                         {.name = "CLOSPRICE", .type = "numeric(18,4)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .indexes = {{.name = "FOSYMBOLCLOSPRICE_DATE", .columns = {"WDATE", "SYMBOL"}}},
             .family = "prices"});
    c.table({.name = "FODAILYPRICE_NEW",
             .columns = {{.name = "LTP", .type = "numeric(14,4)"}},
             .like = "FODAILYPRICE",
             .family = "prices"});

    std::vector<Column> cn = {{.name = "WDATE", .type = "varchar(11)"},
                              {.name = "INSTRUMENT_TYPE", .type = "varchar(6)"},
                              {.name = "SYMBOL", .type = "varchar(10)"},
                              {.name = "EXPIRYDATE", .type = "varchar(11)"},
                              {.name = "STRIKEPRICE", .type = "numeric(14,2)"},
                              {.name = "OPTIONTYPE", .type = "varchar(2)"},
                              {.name = "TEMP1", .type = "varchar(11)"},
                              {.name = "LOTSIZE", .type = "numeric(8)"}};
    append(cn, text_columns("TEMP", 2, 11, "varchar(11)"));
    cn.push_back({.name = "CLOSPRICE", .type = "numeric(14,2)"});
    cn.push_back({.name = "TEMP12", .type = "varchar(11)"});
    cn.push_back({.name = "TEMP13", .type = "varchar(15)"});
    std::vector<Column> cash = cn;
    cn.push_back({.name = "TEMP14", .type = "varchar(30)"});
    cn.push_back({.name = "TEMP15", .type = "varchar(30)"});
    c.table({.name = "CN_LOADER", .columns = cn, .family = "prices"});
    c.table({.name = "CASH_LOADER", .columns = cash, .family = "prices"});
    c.table({.name = "BSESYMBOLTEMP", .columns = text_columns("TEMP", 1, 23, "varchar(50)"), .family = "prices"});

    std::vector<Column> ncl = {{.name = "WDATE", .type = "varchar(20)"}};
    append(ncl, text_columns("TEMP", 1, 14, "varchar(50)"));
    append(ncl, {{.name = "TEMP15", .type = "numeric(18,4)"},
                 {.name = "INSTRUMENT_TYPE", .type = "varchar(10)"},
                 {.name = "SYMBOL", .type = "varchar(30)"},
                 {.name = "EXPIRYDATE", .type = "varchar(20)"},
                 {.name = "STRIKEPRICE", .type = "numeric(15,4)"},
                 {.name = "OPTIONTYPE", .type = "varchar(10)"},
                 {.name = "CLOSPRICE", .type = "numeric(18,4)"},
                 {.name = "OPN_INT", .type = "numeric(18,4)"}});
    c.table({.name = "NCL_LOADER", .columns = ncl, .family = "prices"});

    // LOADER_FORATE, the snapshot staging table, is declared with the other
    // loader staging tables.
    c.table({.name = "EQD", .like = "FODAILYPRICE", .family = "prices"});
    c.table({.name = "FOSYMBOLCLOSPRICE_TEMP", .like = "FOSYMBOLCLOSPRICE", .family = "prices"});

    // What the price imports read and keep of the contract master, the MTM
    // percentage master, the scrip master and the trades.
    c.table({.name = "CONTRACTS",
             .columns = {{.name = "INSTRUMENT_TYPE", .type = "varchar(10)"},
                         {.name = "SYMBOL", .type = "varchar(30)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "CONTNAME", .type = "varchar(60)"},
                         {.name = "LOTSIZE", .type = "numeric(12)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "UNIQUEID", .type = "varchar(10)"}},
             .family = "prices"});
    c.table({.name = "INSTRUMENTS", .columns = {{.name = "INSTRUMENT_TYPE", .type = "varchar(10)"}}, .family = "prices"});
    c.table({.name = "FOMTMPER",
             .columns = {{.name = "INSTRUMENT", .type = "varchar(30)"},
                         {.name = "LOTSIZE", .type = "numeric(12)"},
                         {.name = "MTMVALPER", .type = "numeric(9,2)"}},
             .family = "prices"});
    c.table({.name = "SHAREMST",
             .columns = {{.name = "SH_SYMBOL", .type = "varchar(30)"}, {.name = "NIFTY_SCRIP", .type = "varchar(1)"}},
             .family = "prices"});
    c.table({.name = "FOTRNMAST",
             .columns = {{.name = "SYMBOL", .type = "varchar(30)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = "prices"});
}

}  // namespace tarvex::schema
