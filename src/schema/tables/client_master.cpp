// The client master family: the account master PARTYMST with its approval
// twin, change log and per-exchange charge flags, the client settings tables
// (defaults for new accounts, field rights, mandatory fields) and the small
// tables around clients (depository accounts, bank accounts, serial numbers,
// the front-office client list).
#include "schema/catalogue.h"
#include "schema/tables/families.h"
#include "schema/tables/table_copy.h"

#include "common/session.h"

namespace tarvex::schema {

namespace {

// The charge and tax flags of an account that PARTYMST_FIXES keeps per
// exchange, in the order the table keeps them.
const std::vector<std::string> kFixesColumns = {
    "PAR_CODE",   "FOSTAX",    "STAX_FONSETAX", "RSTAX_FOSTAMP", "FOTOTMINBROK",   "BROKUPTODEC",    "FOBROKFLAG",
    "FOSTT",      "FO_TAX1",   "FO_TAX2",       "FOTAX1APPL",    "FOTAX2APPL",     "FONSETAX",       "FOSTAMPDUTYPER",
    "TURNTAXPERFO", "BROK_STRIKEPREM", "STAMPDUTYAPPLIED", "TURNTAXST", "OPTION_TAX_PER"};

// The columns of PARTYMST that its change log copies.
const std::vector<std::string> kLogColumns = {
    "PAR_CODE",    "PAR_NAME",    "PAR_ADD1",       "PAR_ADD2",  "PAR_ADD3",     "PAR_ADD4",     "PINCODE",
    "PHNOS",       "MOBILENO",    "ITAXNO",         "DPTYPE",    "DPCODE",       "DPACCOUNTNO",  "SHORTNM",
    "BROKUPTODEC", "CAPBROKUPTODEC", "INTRODATE",   "OP_BAL",    "BRANCHIND",    "GROUPCLIENT",  "SUBBRANCHIND",
    "TURNTAXPER",  "TURNTAXPERFO", "FOSTAX",        "FONSETAX",  "FOBROKFLAG"};

// FOSTAX as the flag it stands for: the old values "Pay" and "Charge" mean
// "Y" (the data step below rewrites them).
constexpr const char* kServiceTaxFlag = "CASE WHEN fostax IN ('Pay', 'Charge') THEN 'Y' ELSE fostax END";

// SQL template for the MFO data step, with {fixes} standing for the table name and {columns} for
// the comma-separated flag columns. The NOT EXISTS test looks at the whole table and not at each
// account. So the copy runs only while there is no MFO row at all. For example, 120 NFO rows and
// no MFO rows insert 120 MFO rows, and a second run inserts none. Once any MFO row exists,
// accounts that get NFO rows later get no MFO row from this statement.
constexpr const char* kCopyMfoRows = R"(
INSERT INTO {fixes} ({columns}, exchange)
SELECT {columns}, 'MFO' FROM {fixes}
 WHERE exchange = 'NFO' AND NOT EXISTS (SELECT 1 FROM {fixes} WHERE exchange = 'MFO'))";

}  // namespace

// Registers every client master table and data step in one catalogue, in a fixed order. PARTYMST
// must be declared before the find call further down, because the log and fixes tables read their
// column types from it. The second PARTYMST and ACCOUNTFIX declarations follow their first ones
// and add only fill expressions for columns that are already listed there.
void declare_client_master_tables(Catalogue& c) {
    // The account master, with one row per account. PAR_CODE heads both kLogColumns and
    // kFixesColumns, and it is the code the log and fixes rows carry. default_sql is raw SQL text,
    // so varchar defaults are quoted ('N', '4') and numeric ones are not (STPDECIMAL_BSE takes 2).
    // USERID is listed as retired with LOGIN_USERID as its carried_to column. The pending twin and
    // the log repeat this same pairing, so a change here should be made there as well.
    c.table({.name = "PARTYMST",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"},
                         {.name = "PAR_NAME", .type = "varchar(100)"},
                         {.name = "FIRSTNAME", .type = "varchar(50)"},
                         {.name = "MIDDLENAME", .type = "varchar(50)"},
                         {.name = "LASTNAME", .type = "varchar(50)"},
                         {.name = "ALTNAME", .type = "varchar(50)"},
                         {.name = "FATHER_NAME", .type = "varchar(25)"},
                         {.name = "SHORTNM", .type = "varchar(100)"},
                         {.name = "GURANTOR", .type = "varchar(100)"},
                         {.name = "DOB", .type = "date"},
                         {.name = "ITAXNO", .type = "varchar(100)"},
                         {.name = "UCICATG", .type = "varchar(20)"},
                         {.name = "CATG", .type = "varchar(7)"},
                         {.name = "MEMBER", .type = "varchar(1)"},
                         {.name = "MIN_INCOME", .type = "numeric(9)"},
                         {.name = "MAX_INCOME", .type = "numeric(9)"},
                         {.name = "BROKERNAME", .type = "varchar(70)"},
                         {.name = "FUNDING_DIS_ENABLE", .type = "varchar(1)"},
                         {.name = "PAYOUTONDEBIT", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "MOVETOFOLDERS", .type = "varchar(1)"},
                         {.name = "REMARKS", .type = "varchar(100)"},
                         {.name = "PAR_ADD1", .type = "varchar(100)"},
                         {.name = "PAR_ADD2", .type = "varchar(100)"},
                         {.name = "PAR_ADD3", .type = "varchar(100)"},
                         {.name = "PAR_ADD4", .type = "varchar(100)"},
                         {.name = "PAR_ADD11", .type = "varchar(35)"},
                         {.name = "PAR_ADD21", .type = "varchar(35)"},
                         {.name = "PAR_ADD31", .type = "varchar(35)"},
                         {.name = "PAR_ADD41", .type = "varchar(35)"},
                         {.name = "CITY", .type = "varchar(20)"},
                         {.name = "STATE", .type = "varchar(20)"},
                         {.name = "STATECODE", .type = "varchar(6)"},
                         {.name = "PINCODE", .type = "varchar(100)"},
                         {.name = "COUNTRY", .type = "varchar(20)"},
                         {.name = "PHNOS", .type = "varchar(100)"},
                         {.name = "MOBILENOS", .type = "varchar(15)"},
                         {.name = "EMAILNO", .type = "varchar(150)"},
                         {.name = "ACSTATUS", .type = "varchar(100)"},
                         {.name = "ACSTATUSDATE", .type = "date"},
                         {.name = "STATUS_REASON", .type = "varchar(50)"},
                         {.name = "INTRODATE", .type = "date"},
                         {.name = "INTERNET_INTRODATE", .type = "date"},
                         {.name = "INTERNET_INTRODATE_FO", .type = "date"},
                         {.name = "CLIENTRENEW", .type = "varchar(10)", .default_sql = "'2009-10'"},
                         {.name = "RECORD_FILENO", .type = "varchar(15)"},
                         {.name = "UCCEXPDATE", .type = "date"},
                         {.name = "GROUPCODE", .type = "varchar(100)"},
                         {.name = "GROUPLEVEL1", .type = "varchar(100)"},
                         {.name = "GROUPCLIENT", .type = "varchar(100)"},
                         {.name = "GROUPCD", .type = "varchar(10)"},
                         {.name = "GROUPADMIN", .type = "varchar(10)"},
                         {.name = "BRANCHIND", .type = "varchar(100)"},
                         {.name = "SUBBRANCHIND", .type = "varchar(10)"},
                         {.name = "INTROBY", .type = "varchar(100)"},
                         {.name = "INTROBY2", .type = "varchar(100)"},
                         {.name = "DEALER", .type = "varchar(8)"},
                         {.name = "OPERATOR", .type = "varchar(100)"},
                         {.name = "RMCODE", .type = "varchar(10)"},
                         {.name = "ID_OMNI", .type = "varchar(20)"},
                         {.name = "MAPIN", .type = "varchar(100)"},
                         {.name = "BANKACNO1", .type = "varchar(100)"},
                         {.name = "BANKNAME1", .type = "varchar(50)"},
                         {.name = "BANKADD11", .type = "varchar(100)"},
                         {.name = "BANKADD12", .type = "varchar(100)"},
                         {.name = "MICRNO", .type = "varchar(16)"},
                         {.name = "AC_TYPE", .type = "varchar(8)"},
                         {.name = "DPCODE", .type = "varchar(100)"},
                         {.name = "DPACCOUNTNO", .type = "varchar(100)"},
                         {.name = "DPTYPE", .type = "varchar(100)"},
                         {.name = "BENFCODE", .type = "varchar(6)"},
                         {.name = "POAFLAG", .type = "varchar(1)"},
                         {.name = "ROC_REGNO", .type = "varchar(25)"},
                         {.name = "ROC_AUTH", .type = "varchar(50)"},
                         {.name = "ROC_PLACE", .type = "varchar(25)"},
                         {.name = "INCORPDATE", .type = "date"},
                         {.name = "ROC_CONTPERSON", .type = "varchar(35)"},
                         {.name = "ROC_CONTDESG", .type = "varchar(35)"},
                         {.name = "ROC_CONTADD", .type = "varchar(50)"},
                         {.name = "ROC_DR_NAME", .type = "varchar(60)"},
                         {.name = "ROC_DR_ADD", .type = "varchar(60)"},
                         {.name = "ROC_DR_PHONE", .type = "varchar(60)"},
                         {.name = "ROC_DR_ITAXNO", .type = "varchar(10)"},
                         {.name = "ROC_DR_EMAIL", .type = "varchar(60)"},
                         {.name = "ACTIVEFLAG", .type = "varchar(18)", .default_sql = "'111'"},
                         {.name = "EXPFLAG", .type = "varchar(1)"},
                         {.name = "EXPFLAGBSE", .type = "varchar(1)"},
                         {.name = "EXPFLAGMCX", .type = "varchar(1)"},
                         {.name = "FODAILYMARGINCODE", .type = "varchar(100)"},
                         {.name = "MARGINACCOUNT", .type = "varchar(100)"},
                         {.name = "FODAILYDIFFCODE", .type = "varchar(100)"},
                         {.name = "FOLINKCODE", .type = "varchar(100)"},
                         {.name = "BSELINKCODE", .type = "varchar(100)"},
                         {.name = "COMLINKCODE", .type = "varchar(6)"},
                         {.name = "SETTLE_AC", .type = "varchar(10)", .default_sql = "'DAILY'"},
                         {.name = "ADJUSTAMT", .type = "numeric"},
                         {.name = "FOSLABID", .type = "varchar(100)"},
                         {.name = "BROKSLABID", .type = "varchar(100)"},
                         {.name = "FOBROKFLAG", .type = "varchar(1)"},
                         {.name = "BROKUPTODEC", .type = "varchar(100)"},
                         {.name = "CAPBROKUPTODEC", .type = "varchar(100)"},
                         {.name = "BROK_STRIKEPREM", .type = "varchar(1)"},
                         {.name = "SLABVSSHARING", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FOTOTMINBROK", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAPMINDELVBROK", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAPTOTMINBROK", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "INTROCOMM", .type = "numeric"},
                         {.name = "INTRODL", .type = "numeric"},
                         {.name = "FOINTROCOMM", .type = "numeric"},
                         {.name = "CONTGENREQ", .type = "varchar(1)"},
                         {.name = "FOCONTGEN", .type = "varchar(1)"},
                         {.name = "CONTRACT_TYPE", .type = "varchar(7)"},
                         {.name = "ORDERCONF", .type = "varchar(1)"},
                         {.name = "FOSTAX", .type = "varchar(1)"},
                         {.name = "FONSETAX", .type = "varchar(1)"},
                         {.name = "TURNTAXPERFO", .type = "numeric"},
                         {.name = "TURNTAXST", .type = "varchar(2)"},
                         {.name = "STAX_FONSETAX", .type = "varchar(1)"},
                         {.name = "OPTION_TAX_PER", .type = "numeric(14,8)"},
                         {.name = "FOSTT", .type = "varchar(1)"},
                         {.name = "STTCALCULATIONYN", .type = "varchar(1)"},
                         {.name = "STAMPDUTYAPPLIED", .type = "varchar(1)"},
                         {.name = "FOSTAMPDUTYPER", .type = "numeric(14,9)"},
                         {.name = "RSTAX_FOSTAMP", .type = "varchar(1)"},
                         {.name = "STAMPAPPLY", .type = "varchar(1)"},
                         {.name = "STAMPDUTYPER", .type = "numeric(14,9)"},
                         {.name = "STAMPDUTYPER_DELV", .type = "numeric(14,9)"},
                         {.name = "FO_TAX1", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FO_TAX2", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FOTAX1APPL", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FOTAX2APPL", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAP_TAX1", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAP_TAX2", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "TURNTAXPER", .type = "numeric"},
                         {.name = "TURNTAXPER_BSE", .type = "numeric"},
                         {.name = "GST_FO", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "CLTR_APPLY", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "PREM_MTM_POSTING_APPLIED", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "DEMAPPLIED", .type = "varchar(1)"},
                         {.name = "DEMCHARGES", .type = "numeric"},
                         {.name = "DEMCHRGBUY", .type = "numeric"},
                         {.name = "MARGINTYPE", .type = "varchar(100)"},
                         {.name = "FOMARGINAPPLIED", .type = "varchar(1)"},
                         {.name = "FOMARGIN", .type = "numeric"},
                         {.name = "FOGEMARGIN", .type = "numeric"},
                         {.name = "STKVAR", .type = "numeric"},
                         {.name = "PENREQUIRED", .type = "varchar(1)"},
                         {.name = "PENPER", .type = "numeric"},
                         {.name = "PENMIN", .type = "numeric"},
                         {.name = "INTAMT", .type = "numeric(14,2)"},
                         {.name = "INTAMTPER", .type = "numeric(14,6)"},
                         {.name = "DEBIT_LIMIT", .type = "numeric(3)"},
                         {.name = "OP_BAL", .type = "numeric"},
                         {.name = "BSEFOOPBAL", .type = "numeric(14,2)"},
                         {.name = "RS_FLAGS", .type = "varchar(10)"},
                         {.name = "LOGIN_USERID", .type = "varchar(10)"},
                         {.name = "CONFIRMATION", .type = "varchar(1)"},
                         {.name = "DELVBILLPRINT", .type = "varchar(1)"},
                         {.name = "DIFFBILL", .type = "varchar(1)"},
                         {.name = "NETPOS", .type = "varchar(1)"},
                         {.name = "FINLGR", .type = "varchar(1)"},
                         {.name = "CONTRACT", .type = "varchar(1)"},
                         {.name = "CPCODE", .type = "varchar(35)"},
                         {.name = "SEBI_REGNO", .type = "varchar(15)"},
                         {.name = "STPDECIMAL", .type = "numeric"},
                         {.name = "STPDECIMAL_BSE", .type = "numeric(2)", .default_sql = "2"},
                         {.name = "STPDECIMAL_FO", .type = "varchar(1)", .default_sql = "'4'"},
                         {.name = "MRATEDEC_NSE", .type = "varchar(1)", .default_sql = "'4'"},
                         {.name = "MRATEDEC_BSE", .type = "varchar(1)", .default_sql = "'4'"},
                         {.name = "MRATEDEC_FO", .type = "varchar(1)", .default_sql = "'4'"},
                         {.name = "STP_BROKROUND", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "STP_BROKROUND_BSE", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "STP_BROKROUND_FO", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "STPEXPORTREQ", .type = "varchar(1)"},
                         {.name = "CUST_STTYN", .type = "varchar(1)"},
                         {.name = "UCC_CODE", .type = "varchar(12)"},
                         {.name = "PRINTTAGS", .type = "varchar(100)"},
                         {.name = "CREATETRDFORBONUS", .type = "varchar(100)"},
                         {.name = "CUSTCONT_TYPE", .type = "varchar(100)"},
                         {.name = "DPCODE_PHY", .type = "varchar(8)"},
                         {.name = "DPACCOUNTNO_PHY", .type = "varchar(8)"},
                         {.name = "SALECHG", .type = "numeric(14,2)"},
                         {.name = "BUYCHG", .type = "numeric(14,2)"},
                         {.name = "GSTSTATECODE", .type = "varchar(10)"},
                         {.name = "TRF_FLAG", .type = "varchar(1)"},
                         {.name = "VERIFY_USER", .type = "varchar(10)"},
                         {.name = "VERIFY_DATE", .type = "date"},
                         {.name = "VERIFY_TIME", .type = "varchar(12)"},
                         {.name = "NSETAX", .type = "varchar(1)"},
                         {.name = "ALBMBFBROK", .type = "varchar(1)"},
                         {.name = "MOBILENO", .type = "varchar(15)"},
                         {.name = "GSTIN", .type = "varchar(25)"}},
             .family = "client master",
             .retired = {{.name = "USERID", .carried_to = "LOGIN_USERID"}}});
    // Columns that the upgrade adds to an existing master take a value drawn
    // from the row once, as they are added.
    c.table({.name = "PARTYMST",
             .columns = {{.name = "PAR_ADD11", .type = "varchar(35)", .fill_sql = "par_add1"},
                         {.name = "PAR_ADD21", .type = "varchar(35)", .fill_sql = "par_add2"},
                         {.name = "PAR_ADD31", .type = "varchar(35)", .fill_sql = "par_add3"},
                         {.name = "PAR_ADD41", .type = "varchar(35)", .fill_sql = "par_add4"},
                         {.name = "STAX_FONSETAX", .type = "varchar(1)", .fill_sql = kServiceTaxFlag},
                         {.name = "RSTAX_FOSTAMP", .type = "varchar(1)", .fill_sql = kServiceTaxFlag}}});
    // This step rewrites the stored FOSTAX values, and kServiceTaxFlag maps the same two words
    // again wherever it is used. So the columns filled from FOSTAX get 'Y' whether this step has
    // run yet or not.
    c.data_step({.name = "service tax flags 'Pay' and 'Charge' read 'Y'",
                 .family = "client master",
                 .run = [](Session& s) {
                     // Running this again is harmless, because after the first pass no row still
                     // holds 'Pay' or 'Charge'.
                     s.db().exec("UPDATE " + s.table("PARTYMST") + " SET fostax = 'Y' WHERE fostax IN ('Pay', 'Charge')");
                 }});
    // Only MEMBER is touched, and only its value of exactly one space. An empty string or any
    // other value stays as it is.
    c.data_step({.name = "a blank MEMBER is empty",
                 .family = "client master",
                 .run = [](Session& s) {
                     // MEMBER is varchar(1), so a single space is the only blank value the WHERE
                     // clause looks for.
                     s.db().exec("UPDATE " + s.table("PARTYMST") + " SET member = NULL WHERE member = ' '");
                 }});

    // Clients written while the master works on the approval table: every
    // column of PARTYMST and the approval stamp.
    c.table({.name = "PARTYMST_PENDING",
             .columns = {{.name = "TRF_FLAG", .type = "varchar(1)"},
                         {.name = "VERIFY_USER", .type = "varchar(10)"},
                         {.name = "VERIFY_DATE", .type = "date"},
                         {.name = "VERIFY_TIME", .type = "varchar(12)"},
                         {.name = "STATUS", .type = "varchar(25)", .default_sql = "'Pending'"}},
             .like = "PARTYMST",
             .family = "client master",
             .retired = {{.name = "USERID", .carried_to = "LOGIN_USERID"}}});

    // The change log is built in code and not listed by hand. Its first columns are the
    // kLogColumns names, each with the type it has in PARTYMST. The hand-listed columns appended
    // afterwards carry their own types and defaults.
    Table log{.name = "PARTYMST_LOG", .family = "client master"};
    // This lookup reads the PARTYMST declared above. The fixes table further down reuses the same
    // pointer, so both derived tables depend on that declaration coming first.
    const Table* master = c.find("PARTYMST");
    // The outer loop runs over the name list, so the log keeps kLogColumns order and not the
    // master's order. A listed name that the master lacks is skipped without any error. Only name
    // and type are copied, so master defaults such as FOBROKFLAG's do not carry over to the log.
    for (const auto& name : kLogColumns)
        for (const auto& col : master->columns)
            if (col.name == name) log.columns.push_back({.name = col.name, .type = col.type});
    // These extra columns follow the copied ones. Their types are set here and do not follow the
    // master. MOBILENOS, for example, is varchar(10) here but varchar(15) in PARTYMST, and the
    // FO_TAX and CAP_TAX columns restate their 'N' defaults themselves. The block adds
    // per-exchange brokerage and tax flags for NSE and BSE, and the change stamp (STATUS,
    // CHNGDATE, CHNGTIME, LOGIN_USERID, MACHINEIP).
    log.columns.insert(log.columns.end(), {{.name = "BROKERAGE_NSE", .type = "varchar(1)"},
                         {.name = "STAX_NSE", .type = "varchar(1)"},
                         {.name = "NSETAX_NSE", .type = "varchar(1)"},
                         {.name = "BROKERAGE_BSE", .type = "varchar(1)"},
                         {.name = "STAX_BSE", .type = "varchar(1)"},
                         {.name = "NSETAX_BSE", .type = "varchar(1)"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(12)"},
                         {.name = "LOGIN_USERID", .type = "varchar(10)"},
                         {.name = "ACCOUNT_TYPE", .type = "varchar(10)"},
                         {.name = "MACHINEIP", .type = "varchar(20)"},
                         {.name = "CITY", .type = "varchar(20)"},
                         {.name = "STATE", .type = "varchar(20)"},
                         {.name = "EXPFLAG", .type = "varchar(1)"},
                         {.name = "EXPFLAGBSE", .type = "varchar(1)"},
                         {.name = "COUNTRY", .type = "varchar(20)"},
                         {.name = "INCORPDATE", .type = "date"},
                         {.name = "ROC_REGNO", .type = "varchar(25)"},
                         {.name = "ROC_AUTH", .type = "varchar(50)"},
                         {.name = "ROC_PLACE", .type = "varchar(25)"},
                         {.name = "UCCEXPDATE", .type = "date"},
                         {.name = "MICRNO", .type = "varchar(16)"},
                         {.name = "GROUPADMIN", .type = "varchar(10)"},
                         {.name = "GROUPCD", .type = "varchar(10)"},
                         {.name = "MOBILENOS", .type = "varchar(10)"},
                         {.name = "FO_TAX1", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FO_TAX2", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAP_TAX1", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAP_TAX2", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "PAR_ADD11", .type = "varchar(35)"},
                         {.name = "PAR_ADD21", .type = "varchar(35)"},
                         {.name = "PAR_ADD31", .type = "varchar(35)"},
                         {.name = "PAR_ADD41", .type = "varchar(35)"},
                         {.name = "ROC_DR_NAME", .type = "varchar(60)"},
                         {.name = "ROC_DR_ADD", .type = "varchar(60)"},
                         {.name = "ROC_DR_PHONE", .type = "varchar(60)"},
                         {.name = "ROC_DR_ITAXNO", .type = "varchar(10)"},
                         {.name = "ROC_DR_EMAIL", .type = "varchar(60)"},
                         {.name = "STAX_FONSETAX", .type = "varchar(1)"},
                         {.name = "RSTAX_FOSTAMP", .type = "varchar(1)"},
                         {.name = "CAPMINDELVBROK", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "EMAILNO", .type = "varchar(150)"}});
    // This is the same USERID to LOGIN_USERID pairing as on PARTYMST and its pending twin. It is
    // set after the columns, because the Table was built field by field and not in one
    // initializer.
    log.retired = {{.name = "USERID", .carried_to = "LOGIN_USERID"}};
    // log is moved into the catalogue and must not be used after this line.
    c.table(std::move(log));

    // Per-exchange charge flags of every account: one row per account and
    // exchange. A new table starts with the master's flags as the rows of
    // NFO and BFO; the MFO rows follow from the NFO rows (data step below).
    Table fixes{.name = "PARTYMST_FIXES", .family = "client master"};
    // The same name-driven copy as for the log: the columns come out in kFixesColumns order with
    // the master's types. All 19 listed names exist in PARTYMST above, so each one is copied. Only
    // name and type are taken, so the master's 'N' defaults on FO_TAX1, FOTOTMINBROK and the
    // others do not apply in this table.
    for (const auto& name : kFixesColumns)
        for (const auto& col : master->columns)
            if (col.name == name) fixes.columns.push_back({.name = col.name, .type = col.type});
    // EXCHANGE comes last and stays out of kFixesColumns. Both copy paths name it on its own: the
    // constant at 329 and the literal 'MFO' in kCopyMfoRows. Adding EXCHANGE to the list would
    // make those statements name it twice.
    fixes.columns.push_back({.name = "EXCHANGE", .type = "varchar(10)"});
    // Runs only when PARTYMST_FIXES is created, so an existing table gets no NFO or BFO rows from
    // here. Because it reads PARTYMST as it stands then, a master with 50 accounts gives 100 rows:
    // 50 tagged NFO and 50 tagged BFO.
    fixes.on_create = [](Session& s) {
        // Each call copies the kFixesColumns values of the master and adds EXCHANGE set to the
        // loop's exchange. FOSTAX is passed through kServiceTaxFlag, so an old 'Pay' or 'Charge'
        // lands as 'Y' in both exchange rows.
        for (const char* exchange : {"NFO", "BFO"})
            copy_rows(s, "PARTYMST", "PARTYMST_FIXES", kFixesColumns, {{"EXCHANGE", exchange}},
                      {{"FOSTAX", kServiceTaxFlag}});
    };
    // fixes is moved into the catalogue. The data step below reaches the table by name through the
    // session and not through this object.
    c.table(std::move(fixes));
    // This step produces MFO rows from NFO rows that are already in the table. It finds no NFO
    // rows unless the fixes table holds some, for instance those that on_create copied in when the
    // table was made.
    c.data_step({.name = "copy the NFO client flags as the MFO rows",
                 .family = "client master",
                 .run = [](Session& s) {
                     // Fills the template's {fixes} placeholder with the session's name for the
                     // table and {columns} with the kFixesColumns names. Both the INSERT list and
                     // the SELECT list get the same text, so values land in the same columns they
                     // came from.
                     exec_template(s, kCopyMfoRows, {{"fixes", s.table("PARTYMST_FIXES")},
                                                     {"columns", column_names(kFixesColumns)}});
                 }});

    // A status record keyed by CODE, with its own USERID column and no retired entry. Unlike the
    // master family, USERID here is a live column and is not carried to LOGIN_USERID. EXCHANGE and
    // APP say where the status applies.
    c.table({.name = "PARTYMST_STATUS",
             .columns = {{.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(100)"},
                         {.name = "USERID", .type = "varchar(100)"},
                         {.name = "MACHINEIP", .type = "varchar(100)"},
                         {.name = "REMARK", .type = "varchar(100)"},
                         {.name = "CODE", .type = "varchar(100)"},
                         {.name = "STATUS", .type = "varchar(100)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "APP", .type = "varchar(15)"}},
             .family = "client master"});

    // The single row of default charge flags given to new accounts.
    c.table({.name = "ACCOUNTFIX",
             .columns = {{.name = "CAPBROK", .type = "varchar(1)"},
                         {.name = "CAPBROKUPTODEC", .type = "numeric(1)"},
                         {.name = "CAPSTAX", .type = "varchar(1)"},
                         {.name = "CAPSTT", .type = "varchar(1)"},
                         {.name = "CAPCONT", .type = "varchar(1)"},
                         {.name = "CAPSTAMP", .type = "varchar(1)"},
                         {.name = "CAPDEMAT", .type = "varchar(1)"},
                         {.name = "CAPTURNTAX", .type = "varchar(1)"},
                         {.name = "FOBROK", .type = "varchar(1)"},
                         {.name = "FOBROKUPTODEC", .type = "numeric(1)"},
                         {.name = "FOSTAX", .type = "varchar(1)"},
                         {.name = "FOSTT", .type = "varchar(1)"},
                         {.name = "FOCONT", .type = "varchar(1)"},
                         {.name = "FOSTAMP", .type = "varchar(1)"},
                         {.name = "FOTURNTAX", .type = "varchar(1)"},
                         {.name = "MARGINAPPLIED", .type = "varchar(1)"},
                         {.name = "POAFLAG", .type = "varchar(1)"},
                         {.name = "CAP_TAX1", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FO_TAX1", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FO_TAX2", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAP_TAX2", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "RSTAX_FONSETAX", .type = "varchar(1)"},
                         {.name = "STAX_FOSTAMP", .type = "varchar(1)"},
                         {.name = "MINDELVBROK", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "CAPTOTMINBROK", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "FOTOTMINBROK", .type = "varchar(1)", .default_sql = "'N'"}},
             .family = "client master",
             .on_create = [](Session& s) {
                 // The columns and VALUES pair by position, 19 against 19: eight capital-market
                 // values, then eight F&O values ending with marginapplied 'Y', then poaflag,
                 // rstax_fonsetax and stax_fostamp. Both brokerage decimal columns get 2. Columns
                 // not named here, such as CAP_TAX1 or MINDELVBROK, take their 'N' defaults.
                 // Adding a column to this statement means adding its value at the same position.
                 s.db().exec("INSERT INTO " + s.table("ACCOUNTFIX") +
                             " (capbrok, capbrokuptodec, capstax, capstt, capcont, capstamp, capdemat, capturntax,"
                             " fobrok, fobrokuptodec, fostax, fostt, focont, fostamp, foturntax, marginapplied,"
                             " poaflag, rstax_fonsetax, stax_fostamp)"
                             " VALUES ('C', 2, 'Y', 'N', 'N', 'N', 'N', 'N', 'C', 2, 'Y', 'N', 'N', 'N', 'N', 'Y',"
                             " 'N', 'Y', 'Y')");
             }});
    // The second ACCOUNTFIX declaration sets what an existing table's row gets when these four
    // columns are added. MARGINAPPLIED and POAFLAG get the same values the new-table row is given
    // above. The two tax columns copy the row's fostax as it is, without the 'Pay'/'Charge'
    // mapping that PARTYMST uses. These columns are spelled RSTAX_FONSETAX and STAX_FOSTAMP, which
    // is not how PARTYMST spells its pair.
    c.table({.name = "ACCOUNTFIX",
             .columns = {{.name = "MARGINAPPLIED", .type = "varchar(1)", .fill_sql = "'Y'"},
                         {.name = "POAFLAG", .type = "varchar(1)", .fill_sql = "'N'"},
                         {.name = "RSTAX_FONSETAX", .type = "varchar(1)", .fill_sql = "fostax"},
                         {.name = "STAX_FOSTAMP", .type = "varchar(1)", .fill_sql = "fostax"}}});

    // Per-user field rights, one row per USERID. Each other column is a one-character flag named
    // after a client field. The table has no on_create, so it starts empty, unlike ACCOUNTFIX and
    // PARTYMANDATORY.
    c.table({.name = "CLNTSEC", .columns = {{.name = "USERID", .type = "varchar(10)"},
                         {.name = "INTROBY", .type = "varchar(1)"},
                         {.name = "DPCODE", .type = "varchar(1)"},
                         {.name = "DPACCOUNTNO", .type = "varchar(1)"},
                         {.name = "DPTYPE", .type = "varchar(1)"},
                         {.name = "ITAXNO", .type = "varchar(1)"},
                         {.name = "INTROCOMM", .type = "varchar(1)"},
                         {.name = "FOINTROCOMM", .type = "varchar(1)"},
                         {.name = "BRANCHIND", .type = "varchar(1)"},
                         {.name = "SUBBRANCHIND", .type = "varchar(1)"},
                         {.name = "STATECODE", .type = "varchar(1)"},
                         {.name = "NSETAX", .type = "varchar(1)"},
                         {.name = "FONSETAX", .type = "varchar(1)"},
                         {.name = "STAMP", .type = "varchar(1)"},
                         {.name = "FOSTAMP", .type = "varchar(1)"}}, .family = "client master"});

    // Which fields of the client master must be filled.
    c.table({.name = "PARTYMANDATORY",
             .columns = {{.name = "NAME", .type = "varchar(2)"},
                         {.name = "PANNO", .type = "varchar(1)"},
                         {.name = "PHNOS", .type = "varchar(1)"},
                         {.name = "OPENDATE", .type = "varchar(1)"},
                         {.name = "DOB", .type = "varchar(1)"},
                         {.name = "DPDETAIL", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "CITY", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "STATE", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "PINCODE", .type = "varchar(1)", .default_sql = "'Y'"},
                         {.name = "PAN_DUP", .type = "varchar(1)", .default_sql = "'Y'"}},
             .family = "client master",
             .on_create = [](Session& s) {
                 // One row is inserted, and the five named flags are set here. The other five take
                 // their 'Y' defaults, so a new table requires every field except DOB. NAME is
                 // varchar(2) while the other flags are varchar(1).
                 s.db().exec("INSERT INTO " + s.table("PARTYMANDATORY") +
                             " (name, panno, phnos, opendate, dob) VALUES ('Y', 'Y', 'Y', 'Y', 'N')");
             }});

    // Depository accounts of a client, keyed by CLIENTCD. A client may have several rows, each
    // with its own EXCHANGE and ACCOUNT_TYPE.
    c.table({.name = "SUBCLIENT",
             .columns = {{.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "SUBNAME", .type = "varchar(100)"},
                         {.name = "DPCODE", .type = "varchar(16)"},
                         {.name = "DPACNO", .type = "varchar(16)"},
                         {.name = "DPID", .type = "varchar(16)"},
                         {.name = "DPCLIENTID", .type = "varchar(16)"},
                         {.name = "BENTYPE", .type = "varchar(10)"},
                         {.name = "ACCOUNT_TYPE", .type = "varchar(10)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = "client master"});
    // The log takes the SUBCLIENT columns through like and adds the change stamp: who made the
    // change, with what status, when and from which machine. A column added to SUBCLIENT therefore
    // also needs to suit this log.
    c.table({.name = "SUBCLIENT_LOG",
             .columns = {{.name = "LOGIN_USERID", .type = "varchar(10)"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(12)"},
                         {.name = "MACHINEIP", .type = "varchar(50)"}},
             .like = "SUBCLIENT",
             .family = "client master"});
    // Declared only through like, so its columns are tied to SUBCLIENT_LOG's and through that to
    // SUBCLIENT's. None are listed here, and a change to either of those tables reaches this one
    // too.
    c.table({.name = "SUBCLIENTFO_LOG", .like = "SUBCLIENT_LOG", .family = "client master"});

    // Further bank accounts of a client, with one row per account under CLIENTCD. PARTYMST itself
    // holds only a single bank account (BANKACNO1, BANKNAME1 and the rest).
    c.table({.name = "BANKDETAILS",
             .columns = {{.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "BANKNAME", .type = "varchar(50)"},
                         {.name = "BANKACNO", .type = "varchar(25)"},
                         {.name = "BANKADD", .type = "varchar(100)"},
                         {.name = "AC_TYPE", .type = "varchar(8)"},
                         {.name = "MICRNO", .type = "varchar(16)"}},
             .family = "client master"});
    // Serial numbers of accounts: PARTYCODE and PARTYNAME with a ten-digit SLNO.
    c.table({.name = "PARTYCOUNT", .columns = {{.name = "PARTYCODE", .type = "varchar(10)"},
                         {.name = "PARTYNAME", .type = "varchar(100)"},
                         {.name = "SLNO", .type = "numeric(10)"}}, .family = "client master"});
    // A bank lookup: code, name and MICR.
    c.table({.name = "BANKMASTER", .columns = {{.name = "BANKCODE", .type = "varchar(6)"},
                         {.name = "BANKNAME", .type = "varchar(50)"},
                         {.name = "MICR", .type = "varchar(16)"}}, .family = "client master"});
    // The front-office client list. CODE, NAME and PANNO are shorter here than the matching master
    // columns. ODIN_EXP, EXP and LIMIT_EXP are one-character flags.
    c.table({.name = "CLIENT_LIST", .columns = {{.name = "CODE", .type = "varchar(10)"},
                         {.name = "NAME", .type = "varchar(45)"},
                         {.name = "PANNO", .type = "varchar(14)"},
                         {.name = "ODIN_EXP", .type = "varchar(1)"},
                         {.name = "EXP", .type = "varchar(1)"},
                         {.name = "GROUPCD", .type = "varchar(10)"},
                         {.name = "GROUPADMIN", .type = "varchar(10)"},
                         {.name = "BRANCH", .type = "varchar(30)"},
                         {.name = "LIMIT_EXP", .type = "varchar(1)"},
                         {.name = "ACOPENDATE", .type = "date"}}, .family = "client master"});
    // One signature per CLIENTID, stored as raw bytes in a PostgreSQL bytea column.
    c.table({.name = "CLIENT_SIGN", .columns = {{.name = "CLIENTID", .type = "varchar(10)"},
                         {.name = "SIGNATURE", .type = "bytea"}}, .family = "client master"});

    // Contract-note register with the contact address printed on each note.
    c.table({.name = "FOPARTYCONT",
             .columns = {{.name = "PARTY_CD", .type = "varchar(10)"},
                         {.name = "PDATE", .type = "date"},
                         {.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "CONT_ADD1", .type = "varchar(100)"},
                         {.name = "CONT_ADD2", .type = "varchar(100)"},
                         {.name = "CONT_ADD3", .type = "varchar(100)"},
                         {.name = "CONT_ADD4", .type = "varchar(100)"},
                         {.name = "CONT_CITY", .type = "varchar(50)"},
                         {.name = "CONT_STATE", .type = "varchar(50)"},
                         {.name = "CONT_PIN", .type = "varchar(10)"},
                         {.name = "CONT_PHNOS", .type = "varchar(100)"},
                         {.name = "CONT_MOBILENOS", .type = "varchar(50)"},
                         {.name = "CONT_EMAILNO", .type = "varchar(150)"}},
             .family = "client master"});
    // Contract-note serial numbers per party. CONTSLNO is numeric and SCRIPCD ties each number to
    // a scrip.
    c.table({.name = "PARTYCONT",
             .columns = {{.name = "PARTY_CD", .type = "varchar(10)"},
                         {.name = "CONTSLNO", .type = "numeric"},
                         {.name = "SCRIPCD", .type = "varchar(20)"}},
             .family = "client master"});
}

}  // namespace tarvex::schema
