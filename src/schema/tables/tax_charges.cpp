// The tax and charge family: the transaction-tax register with its custodial
// and BSE F&O copies, service-tax and GST rates, capital-market charge
// settings, charge types and charge rates, and the custodial charges.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

// Registers eight tables under "tax and charges"; the function only calls the catalogue and runs
// no SQL.
void declare_tax_charge_tables(Catalogue& c) {
    // The base register: a date, client and branch codes, two type codes and the exchange. The two
    // copies below take their layout from it by name.
    c.table({.name = "STTFILEFO",
             .columns = {{.name = "STTDATE", .type = "date"},
                         {.name = "CLIENTCODE", .type = "varchar(10)"},
                         {.name = "RECORDTYPE", .type = "varchar(10)"},
                         {.name = "TYPE", .type = "varchar(10)"},
                         {.name = "BRCODE", .type = "varchar(10)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = "tax and charges"});
    // STTFILEFOC and STTFILEBFO declare no columns of their own here; their layout is given only
    // by naming STTFILEFO.
    c.table({.name = "STTFILEFOC", .like = "STTFILEFO", .family = "tax and charges"});
    c.table({.name = "STTFILEBFO", .like = "STTFILEFO", .family = "tax and charges"});

    // Rates per tax code over a DATEFROM to DATETO range. TAXPER keeps two decimals, so 12.36 is
    // stored as given while 12.365 is rounded by the database.
    c.table({.name = "STAXMASTER",
             .columns = {{.name = "TAXCODE", .type = "varchar(6)"},
                         {.name = "DATEFROM", .type = "date"},
                         {.name = "DATETO", .type = "date"},
                         {.name = "FLAG", .type = "varchar(1)"},
                         {.name = "TAXPER", .type = "numeric(14,2)"}},
             .family = "tax and charges"});
    // Stamp and demat charge amounts per client and station, each with up to twelve integer digits
    // and two decimals.
    c.table({.name = "STAXFILE",
             .columns = {{.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "STATION", .type = "varchar(10)"},
                         {.name = "STAMP", .type = "numeric(14,2)"},
                         {.name = "DEMATCHRG", .type = "numeric(14,2)"}},
             .family = "tax and charges"});
    // Keyed by exchange and tax type, with a narration of at most fifteen characters, a control
    // account and a rounding flag. ONEXP defaults to 'N'.
    c.table({.name = "TAX_DETAIL",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "TAXTYPE", .type = "varchar(10)"},
                         {.name = "NARRATION", .type = "varchar(15)"},
                         {.name = "CONTROLAC", .type = "varchar(10)"},
                         {.name = "ROUNDOFF", .type = "varchar(1)"},
                         {.name = "ONEXP", .type = "varchar(1)", .default_sql = "'N'"}},
             .family = "tax and charges"});
    // Repeats TAX_DETAIL's exchange, tax type, narration, control account and rounding columns,
    // and adds a client code, a date range and three rates. The rates keep nine decimals and five
    // integer digits, so 0.017 and 99999.999999999 fit but 100000 does not.
    c.table({.name = "TAXMASTER",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "TAXTYPE", .type = "varchar(10)"},
                         {.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "DATEFROM", .type = "date"},
                         {.name = "DATETO", .type = "date"},
                         {.name = "NARRATION", .type = "varchar(15)"},
                         {.name = "ROUNDOFF", .type = "varchar(1)"},
                         {.name = "CONTROLAC", .type = "varchar(10)"},
                         {.name = "SPFLAG", .type = "varchar(2)"},
                         {.name = "FUTPER", .type = "numeric(14,9)"},
                         {.name = "OPTPER", .type = "numeric(14,9)"},
                         {.name = "TAXPER", .type = "numeric(14,9)"},
                         {.name = "FIXAMT", .type = "varchar(1)", .default_sql = "'N'"}},
             .family = "tax and charges"});
    // Custodial charges per trade date, client and contract, with option type and strike price
    // plus debit, brokerage and service-tax amounts.
    c.table({.name = "CUST_FOCHARGES", .columns = {{.name = "TRADE_DATE", .type = "date"},
                         {.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "CONTNAME", .type = "varchar(25)"},
                         {.name = "OPTIONTYPE", .type = "varchar(2)"},
                         {.name = "STRIKEPRICE", .type = "numeric(14,2)"},
                         {.name = "DEBIT", .type = "numeric(14,2)"},
                         {.name = "BROK", .type = "numeric(14,2)"},
                         {.name = "STAX", .type = "numeric(14,2)"}}, .family = "tax and charges"});
}

}  // namespace tarvex::schema
