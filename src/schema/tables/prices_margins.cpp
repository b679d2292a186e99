// The price, position, SPAN and margin family: closing prices and the
// last-traded snapshot, the clearing corporation's positions, the contract
// master, the SPAN risk parameters and results, client margins and the
// margin percentages per instrument.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

// Declares this family's tables and the FPROUND function on the catalogue. Each call spells
// "prices and margins" out in full, so a new table must repeat that exact text to carry the same
// family. FODAILYPRICE, FODAILYPRICE_NEW, CONTRACTS and FOMTMPER are also declared by the prices
// family, with other column sets and sizes.
void declare_prices_margins_tables(Catalogue& c) {
    // SPREAD and NON_SPREAD each sit beside a margin column, SPREAD_MAR and NONSPREAD_MAR, all at
    // two decimals. QTY is text, so summing it needs a cast. INSTRUMENT_TYPE holds five
    // characters, one fewer than POSITION.INSTRUMENT_TYPE.
    c.table({.name = "SPAN_NEW", .columns = {{.name = "CLIENTCODE", .type = "varchar(10)"},
                         {.name = "SYMBOL", .type = "varchar(50)"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "QTY", .type = "varchar(10)"},
                         {.name = "SPREAD", .type = "numeric(14,2)"},
                         {.name = "SPREAD_MAR", .type = "numeric(14,2)"},
                         {.name = "NON_SPREAD", .type = "numeric(14,2)"},
                         {.name = "NONSPREAD_MAR", .type = "numeric(14,2)"},
                         {.name = "INSTRUMENT_TYPE", .type = "varchar(5)"}}, .family = "prices and margins"});
    // Amounts use two sizes: numeric(12,2) columns hold at most 9,999,999,999.99 and numeric(14,2)
    // ones 999,999,999,999.99, and a larger value fails the write rather than being cut.
    // SECURITYCR_NEW has no precision, so it keeps whatever scale it is given. EXCHANGE falls back
    // to 'NFO' when an insert omits it.
    c.table({.name = "FOMARGIN", .columns = {{.name = "REGMARGIN", .type = "numeric(14,2)"},
                         {.name = "SPLMARGIN", .type = "numeric(14,2)"},
                         {.name = "DEMVAL", .type = "numeric(12,2)"},
                         {.name = "OPTSELL", .type = "numeric(12,2)"},
                         {.name = "COMFIN", .type = "numeric(12,2)"},
                         {.name = "BANKRECP", .type = "numeric(12,2)"},
                         {.name = "BSEFIN", .type = "numeric(12,2)"},
                         {.name = "PAYOUTBAL", .type = "numeric(12,2)"},
                         {.name = "EXTREM_LOSS", .type = "numeric(14,2)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "NETPRM_MGN", .type = "numeric(14,2)"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "FILETYPE", .type = "varchar(100)"},
                         {.name = "TYPE", .type = "varchar(100)"},
                         {.name = "CLIENTCD", .type = "varchar(100)"},
                         {.name = "ACTUALCODE", .type = "varchar(100)"},
                         {.name = "CMID", .type = "varchar(10)"},
                         {.name = "RECORDMIRROR", .type = "varchar(150)"},
                         {.name = "DELVMGN", .type = "numeric(14,2)"},
                         {.name = "TOTALMGN", .type = "numeric(14,2)"},
                         {.name = "MTMLOSS", .type = "numeric(14,2)"},
                         {.name = "SPLMGN", .type = "numeric(14,2)"},
                         {.name = "ADDMGN_LONG", .type = "numeric(14,2)"},
                         {.name = "SPREADBEN", .type = "numeric(14,2)"},
                         {.name = "OPTMGN", .type = "numeric(14,2)"},
                         {.name = "SECURITYCR_NEW", .type = "numeric"}}, .family = "prices and margins"});
    // MAX is numeric(14,5), so 1.234567 is stored rounded to 1.23457. No key ties one CLIENTCODE
    // and SYMBOL to a single row.
    c.table({.name = "SCAN", .columns = {{.name = "CLIENTCODE", .type = "varchar(10)"},
                         {.name = "SYMBOL", .type = "varchar(50)"},
                         {.name = "EXPFLAG", .type = "varchar(1)"},
                         {.name = "MAX", .type = "numeric(14,5)"},
                         {.name = "SOMFLAG", .type = "varchar(10)"}}, .family = "prices and margins"});

    // This family's FODAILYPRICE lists EXCHANGE first and adds a SYMBOL column. STRIKEPRICE,
    // CLOSPRICE and OPN_INTREST are unconstrained numeric here, where the prices family fixes them
    // at four decimals. This declaration carries no unique key of its own.
    c.table({.name = "FODAILYPRICE", .columns = {{.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "CONTNAME", .type = "varchar(100)"},
                         {.name = "STRIKEPRICE", .type = "numeric"},
                         {.name = "OPTIONTYPE", .type = "varchar(100)"},
                         {.name = "CLOSPRICE", .type = "numeric"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "RATE_OPTION", .type = "numeric(14,4)"},
                         {.name = "NEAREXPFLAG", .type = "varchar(1)"},
                         {.name = "NSESYMBOL", .type = "varchar(50)"},
                         {.name = "SYM", .type = "varchar(10)"},
                         {.name = "OPN_INTREST", .type = "numeric"},
                         {.name = "FILLER1", .type = "varchar(100)"},
                         {.name = "FILLER2", .type = "varchar(100)"},
                         {.name = "SYMBOL", .type = "varchar(100)"}}, .family = "prices and margins"});
    // Declared through .like FODAILYPRICE, with LTP at four decimals as its own extra column; the
    // prices family makes the same declaration under its own family tag.
    c.table({.name = "FODAILYPRICE_NEW",
             .columns = {{.name = "LTP", .type = "numeric(14,4)"}},
             .like = "FODAILYPRICE",
             .family = "prices and margins"});

    // BFLONGQTY and BFSHORTQTY sit beside BOPEN_QTY and SOPEN_QTY, all whole numbers of up to 14
    // digits, so a fractional quantity is rounded on write. EXCHANGE defaults to 'NFO', the same
    // value the FODAILYPRICE_KEY index substitutes for a null exchange, so positions and prices
    // written without an exchange line up.
    c.table({.name = "POSITION",
             .columns = {{.name = "PDATE", .type = "date"},
                         {.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "TMCODE", .type = "varchar(15)"},
                         {.name = "INSTRUMENT_TYPE", .type = "varchar(6)"},
                         {.name = "SYMBOL", .type = "varchar(20)"},
                         {.name = "EXPIRY_DATE", .type = "date"},
                         {.name = "STRIKE_PRICE", .type = "numeric(14,2)"},
                         {.name = "OPTIONTYPE", .type = "varchar(2)"},
                         {.name = "CONTNAME", .type = "varchar(50)"},
                         {.name = "BFLONGQTY", .type = "numeric(14)"},
                         {.name = "BFSHORTQTY", .type = "numeric(14)"},
                         {.name = "BOPEN_QTY", .type = "numeric(14)"},
                         {.name = "SOPEN_QTY", .type = "numeric(14)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"}},
             .family = "prices and margins"});

    // Sixteen PARA columns, PARA01 to PARA16, follow PRICE, all numeric(14,6). The only index is
    // on SYMBOL, so a filter on WDATE or EXPDATE can narrow rows through the index only by symbol.
    // STRIKEPRICE is numeric(8,2), so 999999.99 is the largest strike it takes, and DELTA keeps
    // six decimals with at most three integer digits.
    c.table({.name = "REPCAT$_PARAM_FILE",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "INSTRUMENT_TYPE", .type = "varchar(6)"},
                         {.name = "SYMBOL", .type = "varchar(10)"},
                         {.name = "INDEXTYPE", .type = "varchar(5)"},
                         {.name = "EXPDATE", .type = "date"},
                         {.name = "PRICE", .type = "numeric(14,6)"},
                         {.name = "PARA01", .type = "numeric(14,6)"},
                         {.name = "PARA02", .type = "numeric(14,6)"},
                         {.name = "PARA03", .type = "numeric(14,6)"},
                         {.name = "PARA04", .type = "numeric(14,6)"},
                         {.name = "PARA05", .type = "numeric(14,6)"},
                         {.name = "PARA06", .type = "numeric(14,6)"},
                         {.name = "PARA07", .type = "numeric(14,6)"},
                         {.name = "PARA08", .type = "numeric(14,6)"},
                         {.name = "PARA09", .type = "numeric(14,6)"},
                         {.name = "PARA10", .type = "numeric(14,6)"},
                         {.name = "PARA11", .type = "numeric(14,6)"},
                         {.name = "PARA12", .type = "numeric(14,6)"},
                         {.name = "PARA13", .type = "numeric(14,6)"},
                         {.name = "PARA14", .type = "numeric(14,6)"},
                         {.name = "PARA15", .type = "numeric(14,6)"},
                         {.name = "PARA16", .type = "numeric(14,6)"},
                         {.name = "SPREADVAL", .type = "numeric(14,6)"},
                         {.name = "DELTA", .type = "numeric(9,6)"},
                         {.name = "STRIKEPRICE", .type = "numeric(8,2)"},
                         {.name = "CALLPUTFLAG", .type = "varchar(1)"}},
             .indexes = {{.name = "REPCAT$_PARAM_FILE_IDX1", .columns = {"SYMBOL"}}},
             .family = "prices and margins"});
    // NETPOS is numeric(8) with no scale, so a net position is a whole number from -99999999 to
    // 99999999, and 2.5 is stored as 3. INSTRUMENT takes only ten characters here.
    c.table({.name = "MARGINCAL", .columns = {{.name = "CODE", .type = "varchar(10)"},
                         {.name = "INS_TYPE", .type = "varchar(6)"},
                         {.name = "INSTRUMENT", .type = "varchar(10)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "STRIKEPRICE", .type = "numeric(14,2)"},
                         {.name = "OPTIONTYPE", .type = "varchar(2)"},
                         {.name = "NETPOS", .type = "numeric(8)"}}, .family = "prices and margins"});

    // Lot sizes are edited row by row from a grid, hence row_id.
    c.table({.name = "CONTRACTS",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "INSTRUMENT_TYPE", .type = "varchar(100)"},
                         {.name = "SYMBOL", .type = "varchar(100)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "CONTNAME", .type = "varchar(100)"},
                         {.name = "LOTSIZE", .type = "numeric"},
                         {.name = "INTEROPSYMBOL", .type = "varchar(20)"},
                         {.name = "RCODE", .type = "varchar(8)"},
                         {.name = "BCODE", .type = "varchar(8)"},
                         {.name = "UNIQUEID", .type = "varchar(10)"},
                         {.name = "CMULTIPLIER", .type = "numeric(14,9)"},
                         {.name = "STRIKE", .type = "numeric(9,2)"},
                         {.name = "OPTTYPE", .type = "varchar(2)"},
                         {.name = "MULTINUM", .type = "numeric(9)"},
                         {.name = "MULTIDENO", .type = "numeric(9)"},
                         {.name = "PRICEUNIT", .type = "varchar(10)"},
                         {.name = "QTY", .type = "varchar(10)"},
                         {.name = "DELVLOT", .type = "numeric(9)"},
                         {.name = "DELVUNIT", .type = "varchar(10)"},
                         {.name = "MKTTYPE", .type = "varchar(1)"},
                         {.name = "STATUS", .type = "varchar(100)"},
                         {.name = "ROW_ID", .type = "bigint", .identity = true}},
             .family = "prices and margins"});

    // Rounds to the nearest multiple of 0.05: the whole part of x plus its
    // fraction doubled, rounded to one decimal (halves away from zero) and
    // halved; MOD keeps the sign of x, so -12.37 gives -12.35.
    c.routine({.name = "FPROUND",
               .sql = "CREATE OR REPLACE FUNCTION {owner}.fpround(x numeric) RETURNS numeric"
                      " LANGUAGE sql IMMUTABLE AS $$SELECT x - mod(x, 1) + round(mod(x, 1) * 2, 1) / 2$$"});

    // The prices family's FOMTMPER keeps MTMVALPER at two decimals and INSTRUMENT up to 30
    // characters. This one keeps MTMVALPER_OPT and OTM at four decimals and INSTRUMENT at 12, so a
    // name of 13 to 30 characters fits one declaration but not the other.
    c.table({.name = "FOMTMPER",
             .columns = {{.name = "INSTRUMENT", .type = "varchar(12)"},
                         {.name = "LOTSIZE", .type = "numeric"},
                         {.name = "MTMVALPER_OPT", .type = "numeric(14,4)"},
                         {.name = "OTM", .type = "numeric(14,4)"}},
             .family = "prices and margins"});
}

}  // namespace tarvex::schema
