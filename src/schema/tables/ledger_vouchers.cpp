// The ledger and voucher family: the ledger PARTYTRN, the number register
// BILLNOFILE, voucher lines with their log and the cash-note breakdown.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

// Declares five tables, none with a primary key or index. Only PARTYTRN and VOUFILE get an
// identity ROW_ID, so in the other three, two rows with equal values cannot be told apart or
// addressed singly. Amounts in PARTYTRN and VOUFILE are numeric(16,2): up to 14 digits before the
// point and 2 after.
void declare_ledger_vouchers_tables(Catalogue& c) {
    // One row per posting line; voucher editing addresses single rows.
    c.table({.name = "PARTYTRN",
             .columns = {{.name = "PARTY_CD", .type = "varchar(10)"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "NARR", .type = "varchar(250)"},
                         {.name = "DEBIT", .type = "numeric(16,2)"},
                         {.name = "CREDIT", .type = "numeric(16,2)"},
                         {.name = "BILLNO", .type = "varchar(100)"},
                         {.name = "CBILLNO", .type = "varchar(100)"},
                         {.name = "SBILLNO", .type = "varchar(100)"},
                         {.name = "TRN_TYPE", .type = "varchar(2)"},
                         {.name = "TRN_FLAG", .type = "varchar(2)"},
                         {.name = "VALUE_DATE", .type = "date"},
                         {.name = "SETTNO", .type = "varchar(20)"},
                         {.name = "POSTED", .type = "varchar(1)"},
                         {.name = "USERID", .type = "varchar(20)"},
                         {.name = "LOGIN_USERID", .type = "varchar(20)"},
                         {.name = "CONTROLNO", .type = "numeric(14)"},
                         {.name = "SEGMENT", .type = "varchar(10)"},
                         {.name = "SCRIPCD", .type = "varchar(20)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "ETAX_CLIENT", .type = "varchar(10)"},
                         {.name = "BRCODE", .type = "varchar(10)"},
                         {.name = "MFLAG", .type = "varchar(2)"},
                         {.name = "NONE_CASHFLAG", .type = "varchar(1)"},
                         {.name = "WNSETAX", .type = "numeric(14,2)"},
                         {.name = "STAMP", .type = "numeric(14,2)"},
                         {.name = "EXP_FLAG", .type = "varchar(1)"},
                         {.name = "BANK_CTRLNO", .type = "numeric(14)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(10)"},
                         {.name = "MACHINEIP", .type = "varchar(50)"},
                         {.name = "ROW_ID", .type = "bigint", .identity = true}},
             .family = "ledger and vouchers"});

    // LASTNO is numeric(7), so it holds whole numbers up to 9,999,999. A fraction is rounded on
    // storing, so 12.6 becomes 13, and storing 10,000,000 fails. No unique key is declared on
    // BILLTYPE and BILLDATE, so the schema itself does not keep one row per pair.
    c.table({.name = "BILLNOFILE",
             .columns = {{.name = "BILLTYPE", .type = "varchar(10)"},
                         {.name = "BILLDATE", .type = "date"},
                         {.name = "LASTNO", .type = "numeric(7)"}},
             .family = "ledger and vouchers"});

    // VOUNO is text, so voucher numbers sort and compare as strings ('10' before '9'). CHQNO is
    // numeric(12), so a cheque number written with leading zeros keeps only its value. ROW_ID lets
    // a single voucher line be addressed even when VOUNO, ACNO and amounts repeat.
    c.table({.name = "VOUFILE",
             .columns = {{.name = "VOUNO", .type = "varchar(20)"},
                         {.name = "VOUDATE", .type = "date"},
                         {.name = "VOUTYPE", .type = "varchar(10)"},
                         {.name = "VOU_SERIES", .type = "varchar(10)"},
                         {.name = "ACNO", .type = "varchar(10)"},
                         {.name = "CLIENTCODE", .type = "varchar(10)"},
                         {.name = "DEBIT", .type = "numeric(16,2)"},
                         {.name = "CREDIT", .type = "numeric(16,2)"},
                         {.name = "NARR", .type = "varchar(250)"},
                         {.name = "CHQNO", .type = "numeric(12)"},
                         {.name = "CONTROLNO", .type = "numeric(14)"},
                         {.name = "CLIENTCODE_OLD", .type = "varchar(10)"},
                         {.name = "RELDATE", .type = "date"},
                         {.name = "BILLNO", .type = "varchar(50)"},
                         {.name = "BILLDATE", .type = "date"},
                         {.name = "ADVANCE", .type = "varchar(1)"},
                         {.name = "ROW_ID", .type = "bigint", .identity = true}},
             .family = "ledger and vouchers"});
    // The change moment is split into CHNGDATE and a text CHNGTIME of up to 12 characters. Any
    // ordering by that time is textual, so it only follows the clock when every writer uses one
    // fixed format. BILLNO here is varchar(20) and BILLNO1 varchar(50).
    c.table({.name = "VOUFILE_LOG",
             .columns = {{.name = "BILLNO", .type = "varchar(20)"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "VOUTYPE", .type = "varchar(10)"},
                         {.name = "VOU_SERIES", .type = "varchar(10)"},
                         {.name = "NARRATION", .type = "varchar(250)"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(12)"},
                         {.name = "MACHINEIP", .type = "varchar(50)"},
                         {.name = "CHQNO", .type = "numeric(12)"},
                         {.name = "BILLNO1", .type = "varchar(50)"},
                         {.name = "BILLDATE", .type = "date"},
                         {.name = "ADVANCE", .type = "varchar(1)"}},
             .family = "ledger and vouchers"});

    // Each NOTE_ column is numeric(3), so a count runs from -999 to 999 and 1,000 notes of one
    // value do not fit. VOUNO is varchar(10), so only voucher numbers of at most ten characters,
    // out of VOUFILE's twenty, can have a breakdown here. There is one column per denomination, so
    // another denomination needs another column.
    c.table({.name = "CASHVOUDETAILS", .columns = {{.name = "VOUNO", .type = "varchar(10)"},
                         {.name = "NOTE_1000", .type = "numeric(3)"},
                         {.name = "NOTE_500", .type = "numeric(3)"},
                         {.name = "NOTE_100", .type = "numeric(3)"},
                         {.name = "NOTE_50", .type = "numeric(3)"},
                         {.name = "NOTE_10", .type = "numeric(3)"},
                         {.name = "NOTE_5", .type = "numeric(3)"}}, .family = "ledger and vouchers"});
}

}  // namespace tarvex::schema
