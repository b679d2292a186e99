// Tables and columns the shared routines read and write: the parameter rows
// of every exchange, the rate masters, the numbering counters, the users'
// lock and rights columns, the ledger and voucher columns of the opening
// postings, the masters the look-ups read and the mail log. Other families
// declare the same base tables; the declarations merge.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

namespace {

// Settings read per exchange: PARA for NFO, PARA_FIXES for every other one.
std::vector<Column> para_columns() {
    // Builds the list afresh on each call, so PARA and PARA_FIXES each receive their own vector
    // and a change to one leaves the other alone. Five columns carry defaults that fill a row
    // inserted without them: TURNTAXONEXP and MINBROKBILL 'Y', CONT_VOUNO and VOU_ENABLE_CAP 'N',
    // and BRANCH_HEADOFF_GST 'B'. MTMDAYS is numeric(1), so only -9 to 9 fit.
    return {
        {.name = "COMPANY", .type = "varchar(100)"},
        {.name = "PHNOS", .type = "varchar(100)"},
        {.name = "DRCR", .type = "varchar(1)"},
        {.name = "CINNO", .type = "varchar(50)"},
        {.name = "FOSEBIREGNNO", .type = "varchar(50)"},
        {.name = "BFOSEBIREGNO", .type = "varchar(50)"},
        {.name = "BSEFO", .type = "varchar(1)"},
        {.name = "PREM_STRIKE_APPDATE", .type = "date"},
        {.name = "VOUCHERFLAG", .type = "varchar(1)"},
        {.name = "STAXCD", .type = "varchar(10)"},
        {.name = "AMT_ROUND", .type = "varchar(1)"},
        {.name = "NSETAXCD", .type = "varchar(10)"},
        {.name = "STAMPDUTYNARR", .type = "varchar(100)"},
        {.name = "STAMPDUTYCONTROL", .type = "varchar(10)"},
        {.name = "OPTION_TAX_EFFDATE", .type = "date"},
        {.name = "OPTION_TAX_PER", .type = "numeric(14,6)"},
        {.name = "FOSTTONBILLEFFECTDATE", .type = "date"},
        {.name = "FOSTAMPONBILLEFFECTDATE", .type = "date"},
        {.name = "FOSTTCONTROLACCOUNT", .type = "varchar(10)"},
        {.name = "TURNTAXONEXP", .type = "varchar(1)", .default_sql = "'Y'"},
        {.name = "MINBROKBILL", .type = "varchar(1)", .default_sql = "'Y'"},
        {.name = "MINSTAMPBILL", .type = "varchar(1)"},
        {.name = "ACTIVEAPPLY", .type = "varchar(1)"},
        {.name = "INCL_SERV_TAX3", .type = "varchar(1)"},
        {.name = "MEMBER", .type = "varchar(1)"},
        {.name = "BATCH_TIME_FO", .type = "varchar(10)"},
        {.name = "LOCAL_IP_FO", .type = "varchar(50)"},
        {.name = "MAXBROK", .type = "numeric(14,4)"},
        {.name = "TRN_SUM_FLAG", .type = "varchar(1)"},
        {.name = "FOCMID", .type = "varchar(20)"},
        {.name = "NSETRDID", .type = "varchar(20)"},
        {.name = "FOCLGBANK", .type = "varchar(10)"},
        {.name = "SECMARGINCONTROLFO", .type = "varchar(10)"},
        {.name = "NOT_CR_CONTRA_FO", .type = "varchar(1)"},
        {.name = "MTMDAYS", .type = "numeric(1)"},
        {.name = "SMTPSERVER", .type = "varchar(100)"},
        {.name = "SMTPUSERID", .type = "varchar(100)"},
        // Holds the protected (encrypted) form, longer than the password.
        {.name = "SMTPASSWORD", .type = "varchar(500)"},
        {.name = "CERTMAILID", .type = "varchar(100)"},
        {.name = "FOLDERS_FO", .type = "varchar(250)"},
        {.name = "CONT_VOUNO", .type = "varchar(1)", .default_sql = "'N'"},
        {.name = "VOU_ENABLE_CAP", .type = "varchar(1)", .default_sql = "'N'"},
        {.name = "BRANCH_HEADOFF_GST", .type = "varchar(1)", .default_sql = "'B'"},
        {.name = "STAXFORCEDATE", .type = "date"},
        {.name = "STAXPER", .type = "numeric(14,4)"},
        {.name = "STAXPER8", .type = "numeric(14,4)"},
        {.name = "KKCAPPDATE", .type = "date"},
        {.name = "SBCAPPDATE", .type = "date"},
        {.name = "KKCCONTROLCODE", .type = "varchar(10)"},
        {.name = "SBCCONTROLCODE", .type = "varchar(10)"},
        {.name = "DEF_STCODE", .type = "varchar(10)"},
        {.name = "FODATELOCKNEW", .type = "date"},
        {.name = "EXCHANGE", .type = "varchar(10)"},
    };
}

// Column list shared by PARAMETERS and PARAMETERS_FIXES, returned by value like para_columns so
// each table gets an independent vector.
std::vector<Column> parameters_columns() {
    // Three flags take a default when an insert omits them: STTPAYENABLEFO and AUTOLOCKDATA get
    // 'N', STAMPONEXP gets 'Y'. AUTOLOCKDAYS is numeric(2), so 99 is the largest day count it
    // stores. PARTYCOUNT here is a numeric(10) column, distinct from the PARTYCOUNT table declared
    // below.
    return {
        {.name = "STTPAYENABLEFO", .type = "varchar(1)", .default_sql = "'N'"},
        {.name = "STAMPONEXP", .type = "varchar(1)", .default_sql = "'Y'"},
        {.name = "IGN_PARTY_TAXES_FO", .type = "varchar(1)"},
        {.name = "TRNX_TAXMST", .type = "varchar(1)"},
        {.name = "ESAS_PRO", .type = "varchar(10)"},
        {.name = "CL_STARTDATE_FO", .type = "date"},
        {.name = "CL_HOUSE_FO", .type = "varchar(10)"},
        {.name = "BANKNIFTY_STARTDATE", .type = "date"},
        {.name = "BANKNIFTY_ENDDATE", .type = "date"},
        {.name = "CLEARING_STARTDATE", .type = "date"},
        {.name = "CLEARING_HOUSE", .type = "varchar(10)"},
        {.name = "CUST_EXPORT_PATH", .type = "varchar(250)"},
        {.name = "AUTOLOCKDATA", .type = "varchar(1)", .default_sql = "'N'"},
        {.name = "AUTOLOCKDAYS", .type = "numeric(2)"},
        {.name = "ACOPENCHARGECODE", .type = "varchar(10)"},
        {.name = "ACOPEN_NARR", .type = "varchar(100)"},
        {.name = "PARTYCOUNT", .type = "numeric(10)"},
        {.name = "COMP_OFF_NAME", .type = "varchar(100)"},
        {.name = "COMP_OFF_CONT_NO", .type = "varchar(50)"},
        {.name = "COMP_OFF_EMAIL", .type = "varchar(100)"},
        {.name = "GRIV_EMAIL", .type = "varchar(100)"},
        {.name = "CIN_NO", .type = "varchar(50)"},
        {.name = "EXCHANGE", .type = "varchar(10)"},
    };
}

}  // namespace

// Declares this family's tables and one sequence. Several of them, among them PARTYMST, BRANCHMST,
// SHAREMST, CONTRACTS and FODAILYPRICE, are declared by other families at other widths; for
// instance BRANCHMST.CODE is varchar(10) here and varchar(6) in the pick-list family.
void declare_shared_routine_tables(Catalogue& c) {
    // The family tag passed to every declaration below.
    const std::string fam = "shared-routines";
    // PARA gets its full column list from para_columns.
    c.table({.name = "PARA", .columns = para_columns(), .family = fam});
    // PARA_FIXES is given the same column list and also .like = "PARA", so its explicit columns
    // agree with the table it is declared like. A column added to para_columns reaches both
    // tables.
    c.table({.name = "PARA_FIXES", .columns = para_columns(), .like = "PARA", .family = fam});
    // PARAMETERS takes its columns from parameters_columns.
    c.table({.name = "PARAMETERS", .columns = parameters_columns(), .family = fam});
    // Declared like PARAMETERS with the same list, the pattern PARA_FIXES follows, so editing
    // parameters_columns changes both tables together.
    c.table({.name = "PARAMETERS_FIXES", .columns = parameters_columns(), .like = "PARAMETERS", .family = fam});

    // LOCK_MASTER is numeric(1) and defaults to 0, so a user inserted without it starts at 0, and
    // the column holds -9 to 9. FOUNLOCKDAYS and UNLOCKVOU take at most three digits, up to 999.
    c.table({.name = "USERFILE",
             .columns = {{.name = "USERID", .type = "varchar(20)"},
                         {.name = "ACTIVEEXCH", .type = "varchar(10)"},
                         {.name = "FOUNLOCKDAYS", .type = "numeric(3)"},
                         {.name = "UNLOCKVOU", .type = "numeric(3)"},
                         {.name = "LOCK_MASTER", .type = "numeric(1)", .default_sql = "0"}},
             .family = fam});
    // Pairs a USERID with a GROUPDES. No key stops the same pair appearing twice, and GROUPDES is
    // varchar(50) like GROUPMAST.GROUPDES.
    c.table({.name = "OPBALUSERFILE",
             .columns = {{.name = "USERID", .type = "varchar(20)"}, {.name = "GROUPDES", .type = "varchar(50)"}},
             .family = fam});
    // USERID, MNUNAME and SECTYPE rows with no index declared, so a check by USERID reads the
    // whole table. MNUNAME takes up to 100 characters.
    c.table({.name = "FOMNUFILENEW",
             .columns = {{.name = "USERID", .type = "varchar(20)"},
                         {.name = "MNUNAME", .type = "varchar(100)"},
                         {.name = "SECTYPE", .type = "varchar(50)"}},
             .family = fam});

    // One counter per key: the unique key lets a number be drawn in one
    // INSERT … ON CONFLICT … DO UPDATE … RETURNING.
    c.table({.name = "BILLNOFILE",
             .columns = {{.name = "BILLDATE", .type = "date"},
                         {.name = "BILLTYPE", .type = "varchar(10)"},
                         {.name = "LASTNO", .type = "numeric(7)"}},
             .indexes = {{.name = "BILLNOFILE_KEY", .columns = {"BILLDATE", "BILLTYPE"}, .unique = true}},
             .family = fam});
    // MONTHLY gets 'Y' when a series is inserted without it. SERIES takes up to 50 characters.
    c.table({.name = "VOU_SERIES",
             .columns = {{.name = "VOUTYPE", .type = "varchar(10)"},
                         {.name = "SERIES", .type = "varchar(50)"},
                         {.name = "MONTHLY", .type = "varchar(1)", .default_sql = "'Y'"}},
             .family = fam});

    // TAXPER keeps two decimals, so 18.005 is stored as 18.01. Nothing declared here stops two
    // rows of one TAXCODE from having overlapping DATEFROM and DATETO ranges.
    c.table({.name = "STAXMASTER",
             .columns = {{.name = "TAXCODE", .type = "varchar(6)"},
                         {.name = "DATEFROM", .type = "date"},
                         {.name = "DATETO", .type = "date"},
                         {.name = "FLAG", .type = "varchar(1)"},
                         {.name = "TAXPER", .type = "numeric(14,2)"}},
             .family = fam});
    // SBCTAXPER keeps four decimals, two more than STAXMASTER.TAXPER, so 0.5025 is stored exactly
    // here but would become 0.50 there.
    c.table({.name = "SBCSTAXMST_CAP",
             .columns = {{.name = "SBCTAXTYPE", .type = "varchar(10)"},
                         {.name = "SBCTAXPER", .type = "numeric(14,4)"},
                         {.name = "DATEFROM", .type = "date"},
                         {.name = "DATETO", .type = "date"}},
             .family = fam});
    // STAX_CONTROLAC_TAX3 is varchar(10), the width of PARTYMST.PAR_CODE; TAXTYPE takes up to 20
    // characters.
    c.table({.name = "TAX_DETAIL",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "TAXTYPE", .type = "varchar(20)"},
                         {.name = "STAX_CONTROLAC_TAX3", .type = "varchar(10)"}},
             .family = fam});
    // COLUMNLIST holds up to 100 characters and HIDE a single character; no key ties a column list
    // to one row.
    c.table({.name = "INSP_PARA",
             .columns = {{.name = "COLUMNLIST", .type = "varchar(100)"}, {.name = "HIDE", .type = "varchar(1)"}},
             .family = fam});
    // STN_CODE takes at most five characters; SEBINO is text of up to 50.
    c.table({.name = "STNMAST",
             .columns = {{.name = "STN_CODE", .type = "varchar(5)"}, {.name = "SEBINO", .type = "varchar(50)"}},
             .family = fam});

    // Declares the client-master columns this family reads; the pick-list family declares PARTYMST
    // with other columns and the prefix indexes. OP_BAL is numeric(15,2), so its largest value is
    // 9,999,999,999,999.99, with 13 integer digits.
    c.table({.name = "PARTYMST",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"},
                         {.name = "PAR_NAME", .type = "varchar(100)"},
                         {.name = "BRANCHIND", .type = "varchar(10)"},
                         {.name = "SUBBRANCHIND", .type = "varchar(10)"},
                         {.name = "RMCODE", .type = "varchar(10)"},
                         {.name = "INTROBY", .type = "varchar(10)"},
                         {.name = "INTRODATE", .type = "date"},
                         {.name = "GROUPCODE", .type = "varchar(50)"},
                         {.name = "ACSTATUS", .type = "varchar(10)"},
                         {.name = "GROUPCLIENT", .type = "varchar(10)"},
                         {.name = "GROUPLEVEL1", .type = "varchar(50)"},
                         {.name = "GSTSTATECODE", .type = "varchar(10)"},
                         {.name = "OP_BAL", .type = "numeric(15,2)"}},
             .family = fam});
    // A single PAR_CODE column of the same varchar(10) width as PARTYMST.PAR_CODE, so a code
    // copied between the two always fits.
    c.table({.name = "PARTYMST_PENDING", .columns = {{.name = "PAR_CODE", .type = "varchar(10)"}}, .family = fam});
    // BRINTROPER is numeric(6,2), so it holds up to 9999.99. BRACOPENCHARGE keeps two decimals,
    // and BRACOPENCHARGEYN is one character.
    c.table({.name = "BRANCHMST",
             .columns = {{.name = "CODE", .type = "varchar(10)"},
                         {.name = "BRINTROCODE", .type = "varchar(10)"},
                         {.name = "BRINTROPER", .type = "numeric(6,2)"},
                         {.name = "CTCLTERMID", .type = "varchar(20)"},
                         {.name = "BRDEALER", .type = "varchar(20)"},
                         {.name = "BRGROUP", .type = "varchar(10)"},
                         {.name = "STCODE", .type = "varchar(10)"},
                         {.name = "BRACOPENCHARGEYN", .type = "varchar(1)"},
                         {.name = "BRACOPENCHARGE", .type = "numeric(14,2)"},
                         {.name = "STAMPPAPERCODE", .type = "varchar(10)"}},
             .family = fam});
    // SUBCODE keeps the varchar(10) width of the pick-list declaration; INTRODUCERCODE is the
    // column this family adds.
    c.table({.name = "BRANCHMST_SUB",
             .columns = {{.name = "SUBCODE", .type = "varchar(10)"}, {.name = "INTRODUCERCODE", .type = "varchar(10)"}},
             .family = fam});
    // Identical in columns and widths to the pick-list declaration of GROUPCLNTMST.
    c.table({.name = "GROUPCLNTMST",
             .columns = {{.name = "GROUPCODE", .type = "varchar(10)"}, {.name = "GROUPNM", .type = "varchar(100)"}},
             .family = fam});
    // SH_CODE is varchar(20) and SH_NAME varchar(100) here, against varchar(10) and varchar(50) in
    // the pick-list family; the prices family declares no SH_CODE at all.
    c.table({.name = "SHAREMST",
             .columns = {{.name = "SH_CODE", .type = "varchar(20)"},
                         {.name = "SH_NAME", .type = "varchar(100)"},
                         {.name = "SH_SYMBOL", .type = "varchar(20)"},
                         {.name = "SH_SERIES", .type = "varchar(5)"}},
             .family = fam});
    // LOTSIZE is numeric(10), whole numbers of up to ten digits, where the prices-and-margins
    // declaration leaves LOTSIZE unconstrained.
    c.table({.name = "CONTRACTS",
             .columns = {{.name = "CONTNAME", .type = "varchar(50)"}, {.name = "LOTSIZE", .type = "numeric(10)"}},
             .family = fam});

    // DEBIT and CREDIT keep two decimals with up to 13 integer digits. USERID, CHNGDATE, CHNGTIME
    // and MACHINEIP sit on each row beside the posting. CHNGTIME is ten characters of text, so
    // ordering by it follows characters rather than clock time.
    c.table({.name = "PARTYTRN",
             .columns = {{.name = "PARTY_CD", .type = "varchar(10)"},
                         {.name = "WDATE", .type = "date"},
                         {.name = "NARR", .type = "varchar(250)"},
                         {.name = "DEBIT", .type = "numeric(15,2)"},
                         {.name = "CREDIT", .type = "numeric(15,2)"},
                         {.name = "BILLNO", .type = "varchar(100)"},
                         {.name = "SBILLNO", .type = "varchar(100)"},
                         {.name = "TRN_TYPE", .type = "varchar(1)"},
                         {.name = "TRN_FLAG", .type = "varchar(1)"},
                         {.name = "VALUE_DATE", .type = "date"},
                         {.name = "CONTROLNO", .type = "numeric(14)"},
                         {.name = "SEGMENT", .type = "varchar(10)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "SETTNO", .type = "varchar(20)"},
                         {.name = "SCRIPCD", .type = "varchar(20)"},
                         {.name = "POSTED", .type = "varchar(1)"},
                         {.name = "USERID", .type = "varchar(20)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(10)"},
                         {.name = "MACHINEIP", .type = "varchar(50)"}},
             .family = fam});
    // CHQNO is numeric(12), so a cheque number keeps no leading zeros and 001234 reads back as
    // 1234. ENTRYDATE is timestamp(0), so fractional seconds are rounded to whole seconds on
    // write.
    c.table({.name = "VOUFILE",
             .columns = {{.name = "VOUTYPE", .type = "varchar(10)"},
                         {.name = "VOUDATE", .type = "date"},
                         {.name = "VOUNO", .type = "varchar(50)"},
                         {.name = "CLIENTCODE", .type = "varchar(10)"},
                         {.name = "BANKCASHCD", .type = "varchar(10)"},
                         {.name = "NARR", .type = "varchar(250)"},
                         {.name = "CHQNO", .type = "numeric(12)"},
                         {.name = "DEBIT", .type = "numeric(15,2)"},
                         {.name = "CREDIT", .type = "numeric(15,2)"},
                         {.name = "CONTROLNO", .type = "numeric(14)"},
                         {.name = "SETTNO", .type = "varchar(20)"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "ENTRYDATE", .type = "timestamp(0)"},
                         {.name = "USERID", .type = "varchar(20)"}},
             .family = fam});

    // A single RATE_SETTNO column, varchar(20), the width of SETTFILE.SETTNO.
    c.table({.name = "RATEFILE", .columns = {{.name = "RATE_SETTNO", .type = "varchar(20)"}}, .family = fam});
    // Likewise a single varchar(20) column, CLG_SETTNO.
    c.table({.name = "CLGRATE", .columns = {{.name = "CLG_SETTNO", .type = "varchar(20)"}}, .family = fam});
    // SETTNO with its PERIODFROM date; no key is declared, so one SETTNO may have several rows.
    c.table({.name = "SETTFILE",
             .columns = {{.name = "SETTNO", .type = "varchar(20)"}, {.name = "PERIODFROM", .type = "date"}},
             .family = fam});
    // EXCHANGE has no default in this declaration, unlike the 'NFO' of the prices family, and
    // STRIKEPRICE keeps two decimals where that family keeps four.
    c.table({.name = "FODAILYPRICE",
             .columns = {{.name = "WDATE", .type = "date"},
                         {.name = "CONTNAME", .type = "varchar(50)"},
                         {.name = "EXPIRYDATE", .type = "date"},
                         {.name = "STRIKEPRICE", .type = "numeric(15,2)"},
                         {.name = "CLOSPRICE", .type = "numeric(15,4)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = fam});
    // Same four columns as the prices family's FOSYMBOLCLOSPRICE, but CLOSPRICE is numeric(15,4)
    // here against numeric(18,4) there.
    c.table({.name = "FOSYMBOLCLOSPRICE",
             .columns = {{.name = "WDATE", .type = "date"},
                         {.name = "SYMBOL", .type = "varchar(30)"},
                         {.name = "CLOSPRICE", .type = "numeric(15,4)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = fam});
    // SLNO is numeric(10), so a serial holds up to ten digits. PARTYCODE and PARTYNAME have the
    // widths of PARTYMST.PAR_CODE and PAR_NAME.
    c.table({.name = "PARTYCOUNT",
             .columns = {{.name = "PARTYCODE", .type = "varchar(10)"},
                         {.name = "PARTYNAME", .type = "varchar(100)"},
                         {.name = "SLNO", .type = "numeric(10)"}},
             .family = fam});
    // Serials of new clients are drawn from this sequence once PARTYCOUNT has
    // been seeded from it.
    c.sequence({.name = "PARTYCOUNT_SEQ"});

    // SENDDATE is timestamp(0), so it keeps whole seconds only. EMAILNO takes up to 60 characters
    // and SIGN_FILE up to 300, and no key is declared on any column.
    c.table({.name = "DIGITAL_LOGFILE",
             .columns = {{.name = "CODE", .type = "varchar(10)"},
                         {.name = "EMAILNO", .type = "varchar(60)"},
                         {.name = "SENDID", .type = "varchar(10)"},
                         {.name = "SENDDATE", .type = "timestamp(0)"},
                         {.name = "FILENAME", .type = "varchar(200)"},
                         {.name = "CERTFILE", .type = "varchar(200)"},
                         {.name = "SIGN_ID", .type = "varchar(100)"},
                         {.name = "DOC_TYPE", .type = "varchar(30)"},
                         {.name = "SIGN_FILE", .type = "varchar(300)"},
                         {.name = "STATUS", .type = "varchar(100)"},
                         {.name = "SEGMENT", .type = "varchar(10)"},
                         {.name = "DOC_DATE", .type = "date"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = fam});
}

}  // namespace tarvex::schema
