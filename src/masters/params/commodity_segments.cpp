/*
 * Sets up the BCOM and NCOM exchange rows in one transaction by copying the BFO row of PARA_FIXES
 * and each client's NFO rows of PARTYMST_FIXES. The columns to copy are fixed lists. copy_sql
 * keeps only those the live table has, found through columns_of, and turns them into one INSERT …
 * SELECT per target exchange, with EXCHANGE replaced by the new code. EnableCommoditySegments
 * checks the access password first and stops with false when a BCOM parameter row already exists.
 * It guards each insert with a NOT EXISTS condition so no exchange, and no client and exchange
 * pair, gets a second row.
 */
#include "masters/params/commodity_segments.h"

#include <fmt/format.h>
#include <stdexcept>
#include <set>

namespace tarvex::masters::params {

namespace {

// The columns of a BFO parameter row that the commodity rows take over, in
// the order they have always been copied; EXCHANGE gets the new code.
const std::vector<std::string> kParaCopyColumns = {
    "FINYRFROM", "FINYRTO", "SEBINO", "NSETRDID", "NSEYEAR", "NSECODE", "SUBJECT", "STAXCD", "STAXPAY",
    "STAXPER", "NSEBANK", "LASTSTAX", "MAXBROK", "CHQCHECKED", "CHQAMOUNT", "NSETAXCD", "PENCODE", "NSETAXP",
    "DELVPOST", "BROKACCOUNT", "COMPANY", "ADD1", "ADD2", "ADD3", "ADD4", "PHNOS", "MKTCHANGE", "LOCKDATE",
    "DELVBROK", "BANKAUCTFLAG", "BILLPATTERN", "PENACCOUNT", "NSETAXREQ", "MEMBERFLAG", "BALCHECK",
    "DSEMEMFLAG", "DSEMEMCODE", "DSESEBINO", "DSEBANK", "DSEACODE", "MAINSETTLEMENT", "DRIVE", "CERTYN",
    "FAYEARFLAG", "STATIONCODE", "SECURITY", "STAXREQ", "TGFCODE", "BSEMARGINCODE", "DPCODE",
    "MARGINACCOUNT", "DPID", "FOCMID", "VERSION", "FOCLGBANK", "FOSEBIREGNNO", "FOLDERS", "FONSETAX",
    "STAMPDUTYCONTROL", "SECURITYUPDATE", "DEFAULTSTAX", "DEFAULTNSETAX", "DEFAULTORDCNF", "DEFAULTMARGIN",
    "SECURITYUPDATEFO", "NSETAXDATE", "PRINTRATEBROK", "FUTMONTHLYBILL", "DELV100POSTINGTYPE",
    "IGNOREBRANCHDATA", "CONTINITDATE", "CHECKDPID", "VOUCHERFLAG", "SHDIFFACCOUNT", "AUTORECAL",
    "STAMPDUTYNARRCAP", "BRANCHDBS", "BGLOBALFOLDER", "BDATAFOLDER", "MAINSETTLETYPE", "BSECLGMEM",
    "BSECLGBANK", "FOACTIVEEXCHANGE", "EXPIRYBILLING", "FOCONTINITDATE", "FOVERSION", "BROKONAS",
    "STAMPDUTYNARR", "STAMPDUTYONPREM", "FOBROKPAYCODE", "FOTMBROKCODE", "EXPIRYBILLINGSTARTDATE", "BONANZA",
    "DELVFILEPATH", "NODELVFILEPATH", "MDFILEPATH", "SETPFILEPATH", "TRANSFERMODE", "WITHOUTCLIENTCODE",
    "DPIDCDSL", "CLIENTIDCDSL", "CMBPID", "NOXTRXN", "FOCLOSFROMCAPMKT", "FOMTMCODE", "COMMODITYACTIVATE",
    "COCMID", "COCLGBANK", "COSEBIREGNNO", "COSTAMPDUTYCONTROL", "COSECURITYUPDATEFO", "COCONTINITDATE",
    "COVERSION", "COTMBROKCODE", "COMTMCODE", "COMCMID", "COMCLGBANK", "COMBROKCODE", "DELV100ROUNDOFF",
    "ROUNDACCOUNTCODE", "CODLYMARGINCONTROL", "CODLYMARGINPRINT", "DEFVALUES", "FULLFILENAME", "DBSTYPE",
    "STN_CODE", "DEMCHARGCONTROL", "STAXFORCEDATE", "FOSTAXFORCEDATE", "BROKNARR", "FOBROKACCOUNT",
    "FASTSIGNFILES", "AUTHSIGN1", "AUTHSIGN2", "AUTHSIGN3", "AUTHSIGN4", "CONTADD1", "CONTADD2", "CONTADD3",
    "FAXNO", "PENALITYONAUCTION", "MAINTLEVEL", "MAINTLEVELFO", "TURNMAIND40", "INTROCONTROL", "VALUEDIFF",
    "PAYOUTSOURCE", "MULTIDATABASEUPDATE", "FODATELOCK", "FOAUTHSIGN1", "FOAUTHSIGN2", "FOSTAMPDUTYTYPE",
    "SMTPSERVER", "SMTPUSERID", "SMTPASSWORD", "CERTMAILID", "FTPIPADD", "FTPUSERID", "FTPPWD", "FTPHOMEDIR",
    "EMAIL", "CORPADD1", "CORPADD2", "CORPADD3", "PANNO", "IGNORECHQNOS", "SECMARGINCONTROLFO",
    "NEWCLIENTCHECKINUCI", "CDSLUSERID", "STAXPER8", "STAXPER8DATE", "FOFOLDERS", "LOGINFLAG",
    "STAXFORCEDATE8", "MARGINACCOUNTMANDATORY", "ENABLE_BRANCH_IMPORT", "POSTDLGRAUCT",
    "ENABLEDCLIENTVERIFY", "DEMCHARGESTAX", "ACTIVATE_EXOPBAL", "PLACE", "STTONBILLEFFECTDATE",
    "STTCONTROLACCOUNT", "CTCLTAGS", "FILETAG", "CONTGENBRCLNWISE", "FOLDER_SEQUENCE", "BROK_STRIKEPREM",
    "OPTION_TAX_EFFDATE", "OPTION_TAX_PER", "OWNDPFLAG", "DEFSTAMPYN", "FOSTAMPDUTYROUND", "DBSTAGS",
    "WCOUNT", "STAMP_TYPE_FO", "SIG_PHOTO_PATH", "DEFDEMATCHARGAPPLIED", "AUCTPENPER", "FOMAPIN",
    "NETTRDTAGS", "STAMPDUTYROUNDCAP", "INTDEBIT_NARR", "LIVE_BPV", "LIV_BRV", "LIVE_CPV", "LIVE_CRV",
    "LIVE_JV", "NETOBLIGATION_ROUNDOFF", "VOUCHERBRANCHMANDATORY", "PCRBANKDISPLAY", "USENEWCONTFORMAT",
    "MAIL_METHOD", "DIGITAL_FOLDER", "DIGITAL_FOLDER_SEQ", "DIGITAL_FTP_IP", "DIGITAL_FTP_USERID",
    "DIGITAL_FTP_PWD", "DIGITAL_CERT_SERIALNO", "FTP_LOCAL_PATH", "FTP_REMOTE_PATH", "COMPANYMAILID",
    "SMTPPORT", "DELFILEAFTERPDF", "MAXLOTSIZE", "PREM_STRIKE_APPDATE", "WEBLIVEDBNAME",
    "AUTODISPLAYCLIENTHELP", "INDEXAVAILABLE", "STTROUNDOFF", "MERGE_AE_EQ", "TURNOVERTAX_NARR",
    "GROUPUPDATEFROMTRADEFILE", "DEMATNEWSYSTEMAPPLIED", "DEFAULT_COSTFREE", "COMPANY_PANNO", "FO_ROUNDOFF",
    "STAMPDUTY_FO_ONBILL", "INVESTOR_COMPL_MAILID", "INTRO_COMISSION_NARR", "AUTOCHEQUERELEASE", "BANKCD",
    "ROUND_TRUNC_FLAG", "MEMBER_FO", "CLGCHARGESCODE", "SMS_FLDTEXT1", "SMS_FLDTEXT2", "SMS_FLDTEXT3",
    "SMS_FLDTEXT4", "SMS_FLDTEXT5", "SMS_FLDTEXT6", "SMS_FLDTEXT7", "SMS_FLDDET1", "SMS_FLDDET2",
    "SMS_FLDDET3", "SMS_FLDDET4", "SMS_FLDDET5", "SMS_FLDDET6", "SMS_FLDDET7", "STAMPPAPERCHARGES",
    "STAMPPAPERNARR", "STAMPPAPERCONTROLACC", "STAMPPAPERMANUALALLOW", "TURNTAXONNODELVEFFDATE",
    "INTCREDIT_NARR", "WEBVOUCHER_CHEQUE_FILEPATH", "UCIBROKALLOWWEB", "MARGINCONTROLACCOUNT_MG13",
    "MAXBROK_FO", "DELV100_7754FLAG", "HIGHLIGHT_UNREALENTRIES", "FOSEBIREGNNO_BSE", "FONSETAX_BSE",
    "PAYOUTFLAG", "COMBINED_BILL_OPTION_SELECTED", "STAMPDUTY_RATE", "DATABASE_LOCKDATE_DAYS", "FOLOCKDATE",
    "CTCL_TERM_ID_FO", "VOUCHERRELEASE_ONBANKDATE", "SOFT_TYPE", "BSETRDID", "CLGCHARGESONEXPTRADES",
    "SEBILOGOPATH", "BSETRDFORMAT", "STTCALBASIS", "STTCALIMP", "MTMDAYS", "TRFMAIN", "OPBROKCHANGEDATE",
    "FOSTTCONTROLACCOUNT", "FOSTTONBILLEFFECTDATE", "FOSTAMPONBILLEFFECTDATE", "FODATELOCKNEW", "VOUBANKAC",
    "LOCKDATENEW", "DATELOCKNEW", "FOLOCKDATENEW", "SLNO", "LIVEDBIP", "TURNTAXONEXP", "DEMAT_NEW",
    "CHQSERIES", "FORMULA", "SHORTCONTROLCD", "CAPPCR_FORMULA", "BFOSEBIREGNO", "BSEFO", "ACTIVEAPPLY",
    "PENALITYDAYS", "PCR_FORMULA", "FOLDERS_FO", "MINBROKBILL", "PASSIVETRNXTAX", "ACTIVETRNXTAX",
    "BROKCALHIGHER", "VOU_VS_OPEN", "DLBROKONRATE", "BROKROUNDHIGHER", "DISABLE_SEC_CODE", "NEWSTTAMT_DATE",
    "POSTINGPARAMETER", "VOUAMT_LESS_FINAMT", "INCL_SERV_TAX3", "CON_MONTHS", "INCLSTK", "DEFAULTEXCHANGE",
    "EXCHANGE", "SECCONTROL", "FOPOSTINGPARAMETER", "MINSTAMPBILL", "MEMBER", "MULTI_CLIENT",
    "INCLORGCLIENT", "BROKCALPRO", "DIFFSTAXCONTROL", "DIFFSTAXCONTROL_FO", "COMP_SITE", "TURNTAX_OPTIDX",
    "TURNTAX_FUTIDX", "TURNTAX_OPTSTK", "TURNTAX_FUTSTK", "BATCH_TIME", "LOCAL_IP", "BATCH_TIME_FO",
    "LOCAL_IP_FO", "DEM_MINVALUE", "EXC_BFCF_COMBCONT", "AMT_ROUND", "BROKONCUST", "OTHNARR", "CAPOTHVALUE",
    "FOOTHVALUE", "CURROTHVALUE", "EMAIL_ALERT", "EMAIL_ALERT_ID", "CONT_USERID", "ADVJVFLAG", "DRCR",
    "TRIAL_EXCL_BRANCH", "IGN_INTEREXCHBAL", "CUST_CONT_REFERSH", "ACTIVETRNXTAX_OPT", "PASSIVETRNXTAX_OPT",
    "MASTERPOAID", "SPOTMERGE", "LD_DEM_SYS", "S_GROUP_DATE", "CONT_VOUNO", "NEWBILLSYS", "INCLCURR",
    "SBCCONTROLCODE", "SBCAPPDATE", "CL_SEGMENT", "KKCCONTROLCODE", "KKCAPPDATE", "CLTR_CONTROLCODE",
    "DEF_STCODE", "MARPOS_SPAN", "EXPO_DATE",};

// NCOM leaves these two at their defaults.
const std::set<std::string> kNotForNcom = {"DELV100_7754FLAG", "HIGHLIGHT_UNREALENTRIES"};

// These are the PARTYMST_FIXES columns that each client's NFO row passes to its BCOM and NCOM
// rows. PAR_CODE is copied so the new rows stay with their client, and EXCHANGE is replaced by the
// new code.
const std::vector<std::string> kPartyCopyColumns = {
    "PAR_CODE", "FOSTAX", "STAX_FONSETAX", "RSTAX_FOSTAMP", "FOTOTMINBROK", "BROKUPTODEC", "FOBROKFLAG", "FOSTT",
    "FO_TAX1", "FO_TAX2", "FOTAX1APPL", "FOTAX2APPL", "FONSETAX", "FOSTAMPDUTYPER", "TURNTAXPERFO",
    "BROK_STRIKEPREM", "STAMPDUTYAPPLIED", "TURNTAXST", "OPTION_TAX_PER", "EXCHANGE", "FO_TAX3", "TAX2_FUTEXP",
    "CUSTODIAN"};

// Returns a table's column names in upper case, matching the spelling of the copy lists. The table
// is looked up in the schema named after the session user, with both names folded to lower case,
// so a table outside that schema yields an empty set.
std::set<std::string> columns_of(Session& s, const char* table) {
    std::set<std::string> out;
    auto r = s.db().exec("SELECT upper(column_name) FROM information_schema.columns"
                         " WHERE table_schema = lower($1) AND table_name = lower($2)",
                         {s.user, table});
    for (auto row : r) out.insert(row[0].text());
    return out;
}

// INSERT … SELECT of the listed columns that the table has, with EXCHANGE
// taking the new code.
std::string copy_sql(Session& s, const char* table, const std::vector<std::string>& columns,
                     const std::set<std::string>& skip, const std::string& key_condition) {
    // Columns the table lacks are dropped here rather than named in the insert, so the fixed lists
    // can hold columns that a given database does not have.
    auto have = columns_of(s, table);
    std::string target, source;
    for (const auto& c : columns) {
        if (skip.count(c) || !have.count(c)) continue;
        std::string id;
        // The upper-case list name is folded to lower case before quoting, to match the catalog
        // spelling: FINYRFROM becomes the quoted identifier finyrfrom.
        for (char ch : c) id += char(std::tolower(static_cast<unsigned char>(ch)));
        id = db::quote_ident(id);
        target += (target.empty() ? "" : ", ") + id;
        // Target and source lists are built in the same order, so each selected value lands in its
        // own column. Only EXCHANGE reads the bound new code $2 instead of the source row's value.
        source += (source.empty() ? "" : ", ") + (c == "EXCHANGE" ? std::string("$2::varchar") : id);
    }
    // $1 picks the source rows by exchange. key_condition adds the caller's duplicate guard, which
    // refers to the source row as src; the caller binds the source exchange as $1 and the new code
    // as $2.
    return fmt::format("INSERT INTO {0} ({1}) SELECT {2} FROM {0} src WHERE exchange = $1 AND {3}", s.table(table),
                       target, source, key_condition);
}

}  // namespace

// An empty configured password never matches, even when the typed one is empty too.
bool AccessPasswordMatches(const std::string& typed, const std::string& configured) {
    return !configured.empty() && typed == configured;
}

bool EnableCommoditySegments(Session& s, const std::string& typed_password, const std::string& access_password,
                             Prompter& p) {
    // The password is checked before any transaction opens, so a mismatch throws before the
    // database is touched.
    if (!AccessPasswordMatches(typed_password, access_password))
        throw std::runtime_error("The access password does not match.");
    const std::string para = s.table("PARA_FIXES"), party = s.table("PARTYMST_FIXES");
    db::Transaction tx(s.db());
    // A BCOM parameter row marks the set-up as done, because BCOM's row is the first one written
    // below. The function then returns false without committing.
    if (!s.db().exec("SELECT 1 FROM " + para + " WHERE exchange = 'BCOM'").empty()) return false;
    // Never a second row for an exchange, nor for a client and exchange.
    std::string no_para = fmt::format("NOT EXISTS (SELECT 1 FROM {} x WHERE x.exchange = $2::varchar)", para);
    // The guard matches on par_code against the source row, so a client that already has a row for
    // the new exchange is skipped while the other clients are still copied.
    std::string no_party =
        fmt::format("NOT EXISTS (SELECT 1 FROM {} x WHERE x.exchange = $2::varchar AND x.par_code = src.par_code)", party);
    for (const char* code : {"BCOM", "NCOM"}) {
        std::set<std::string> skip;
        // NCOM takes the same BFO copy minus the two columns in kNotForNcom, which then keep their
        // column defaults.
        if (std::string_view(code) == "NCOM") skip = kNotForNcom;
        // Parameter rows are copied from the BFO row, bound as $1, with the new code as $2. BCOM
        // is written before NCOM.
        s.db().exec(copy_sql(s, "PARA_FIXES", kParaCopyColumns, skip, no_para), {"BFO", code});
    }
    // Client rows come from each client's NFO row, not from BFO, once per new exchange, with no
    // columns skipped.
    for (const char* code : {"BCOM", "NCOM"})
        s.db().exec(copy_sql(s, "PARTYMST_FIXES", kPartyCopyColumns, {}, no_party), {"NFO", code});
    // The commit is reached only after all four inserts have run, so the parameter and client
    // copies are committed together.
    tx.commit();
    p.message("Successfully Inserted");
    return true;
}

}  // namespace tarvex::masters::params
