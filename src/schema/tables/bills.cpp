// The bill family: the bill table FOBILL, its log, their custodial twins and
// the capital-market bill tables. Bill numbers are texts of up to 100
// characters wherever they are stored.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

// Declares each table of the family in the catalogue passed in, each tagged "bills"; the code here
// only adds declarations and runs no statement.
void declare_bills_tables(Catalogue& c) {
    // The amounts are numeric(14,2): 12 digits before the point and 2 after, so 999999999999.99 is
    // the largest, and Postgres rounds any third decimal. Most charges have a STAX_ counterpart.
    // CGST, SGST, IGST and UTT hold GST amounts, while TOT_GST, TAX1_GST, TAX2_GST, TAX3_GST and
    // UT_STATE hold one character each. Both state codes are varchar(10).
    c.table({.name = "FOBILL", .columns = {{.name = "BDATE", .type = "date"},
                         {.name = "CLIENTID", .type = "varchar(100)"},
                         {.name = "BILLNO", .type = "varchar(100)"},
                         {.name = "BILLDATE", .type = "date"},
                         {.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "BRCODE", .type = "varchar(10)"},
                         {.name = "CLIENT_STATECD", .type = "varchar(10)"},
                         {.name = "DEALING_STATECD", .type = "varchar(10)"},
                         {.name = "GROSSAMT", .type = "numeric(14,2)"},
                         {.name = "TURNOVER", .type = "numeric(14,2)"},
                         {.name = "BROK", .type = "numeric(14,2)"},
                         {.name = "NSETAX", .type = "numeric(14,2)"},
                         {.name = "STTAMT", .type = "numeric(14,2)"},
                         {.name = "STAMP", .type = "numeric(14,2)"},
                         {.name = "TAX1", .type = "numeric(14,2)"},
                         {.name = "TAX2", .type = "numeric(14,2)"},
                         {.name = "TAX3", .type = "numeric(14,2)"},
                         {.name = "CONTROL_TAX3", .type = "numeric(14,2)"},
                         {.name = "CONTROL_STAMP", .type = "numeric(14,2)"},
                         {.name = "CONTROL_TRNX", .type = "numeric(14,2)"},
                         {.name = "CONTROL_TAX1", .type = "numeric(14,2)"},
                         {.name = "CONTROL_STAX_TAX3", .type = "numeric(14,2)"},
                         {.name = "TOTMINBROK", .type = "numeric(14,2)"},
                         {.name = "STAX_TOTMINBROK", .type = "numeric(14,2)"},
                         {.name = "RMSAMT", .type = "numeric(14,2)"},
                         {.name = "STAX", .type = "numeric(14,2)"},
                         {.name = "STAX_BROK", .type = "numeric(14,2)"},
                         {.name = "STAX_STAMP", .type = "numeric(14,2)"},
                         {.name = "STAX_NSETAX", .type = "numeric(14,2)"},
                         {.name = "STAX_TAX1", .type = "numeric(14,2)"},
                         {.name = "STAX_TAX2", .type = "numeric(14,2)"},
                         {.name = "STAX_TAX3", .type = "numeric(14,2)"},
                         {.name = "SBC_STAX", .type = "numeric(14,2)"},
                         {.name = "KKC_STAX", .type = "numeric(14,2)"},
                         {.name = "NETAMT", .type = "numeric(14,2)"},
                         {.name = "CGST", .type = "numeric(14,2)"},
                         {.name = "SGST", .type = "numeric(14,2)"},
                         {.name = "IGST", .type = "numeric(14,2)"},
                         {.name = "UTT", .type = "numeric(14,2)"},
                         {.name = "TOTAL_CHRG", .type = "numeric(14,2)"},
                         {.name = "TOT_GST", .type = "varchar(1)"},
                         {.name = "TAX1_GST", .type = "varchar(1)"},
                         {.name = "TAX2_GST", .type = "varchar(1)"},
                         {.name = "TAX3_GST", .type = "varchar(1)"},
                         {.name = "DEALING_BRCODE", .type = "varchar(10)"},
                         {.name = "UT_STATE", .type = "varchar(1)"},
                         {.name = "GSTREG_NO", .type = "varchar(25)"},
                         {.name = "GSTBILLNO", .type = "varchar(50)"}}, .family = "bills"});

    // Copies of bills taken when bills are deleted or posted again.
    c.table({.name = "FOBILL_LOG",
             .columns = {{.name = "BDATE", .type = "date"},
                         {.name = "CLIENTID", .type = "varchar(100)"},
                         {.name = "BILLNO", .type = "varchar(100)"},
                         {.name = "BROK", .type = "numeric(14,2)"},
                         {.name = "STAMP", .type = "numeric(14,2)"},
                         {.name = "GROSSAMT", .type = "numeric(14,2)"},
                         {.name = "NETAMT", .type = "numeric(14,2)"},
                         {.name = "NSETAX", .type = "numeric(14,2)"},
                         {.name = "STAX", .type = "numeric(14,2)"},
                         {.name = "BILLDATE", .type = "date"},
                         {.name = "STAX_BROK", .type = "numeric(14,2)"},
                         {.name = "STAX_NSETAX", .type = "numeric(14,2)"},
                         {.name = "STTAMT", .type = "numeric(14,2)"},
                         {.name = "STAX_STAMP", .type = "numeric(14,2)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "LOGIN_USERID", .type = "varchar(10)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(10)"},
                         {.name = "MACHINEIP", .type = "varchar(20)"},
                         {.name = "TAX1", .type = "numeric(14,2)"},
                         {.name = "STAX_TAX1", .type = "numeric(14,2)"},
                         {.name = "TAX2", .type = "numeric(14,2)"},
                         {.name = "STAX_TAX2", .type = "numeric(14,2)"}},
             .family = "bills"});

    // Lists no columns of its own and names FOBILL through like, so FOBILL's declaration above is
    // the only column list it refers to.
    c.table({.name = "FOCBILL", .like = "FOBILL", .family = "bills"});
    // Names FOBILL_LOG the same way. That log carries STATUS, LOGIN_USERID, CHNGDATE, the time as
    // varchar(10) text and MACHINEIP varchar(20), and it has no CGST, SGST, IGST or UTT columns,
    // unlike FOBILL.
    c.table({.name = "FOCBILL_LOG", .like = "FOBILL_LOG", .family = "bills"});

    // CLIENTID and CLIENTCD are varchar(10) here against varchar(100) in FOBILL, so Postgres
    // rejects an 11-character client id on insert into this table. BILLNO keeps the 100 width, and
    // SETTNO takes up to 20 characters.
    c.table({.name = "DELV100",
             .columns = {{.name = "BDATE", .type = "date"},
                         {.name = "TDATE", .type = "date"},
                         {.name = "CLIENTID", .type = "varchar(10)"},
                         {.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "SETTNO", .type = "varchar(20)"},
                         {.name = "BILLNO", .type = "varchar(100)"},
                         {.name = "DBROK", .type = "numeric(14,2)"},
                         {.name = "NSETAX", .type = "numeric(14,2)"},
                         {.name = "STTAMT", .type = "numeric(14,2)"},
                         {.name = "STAX", .type = "numeric(14,2)"},
                         {.name = "STAMPDUTY", .type = "numeric(14,2)"},
                         {.name = "MINBROK_DELV", .type = "numeric(14,2)"},
                         {.name = "CGST", .type = "numeric(14,2)"},
                         {.name = "SGST", .type = "numeric(14,2)"},
                         {.name = "IGST", .type = "numeric(14,2)"},
                         {.name = "UTT", .type = "numeric(14,2)"}},
             .family = "bills"});
    // Names DELV100 through like and lists no extra columns, whereas FOBILL_LOG and SLABMAST_LOG
    // each list their change columns themselves.
    c.table({.name = "DELV100_LOG", .like = "DELV100", .family = "bills"});
}

}  // namespace tarvex::schema
