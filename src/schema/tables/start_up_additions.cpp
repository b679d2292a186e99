// The columns and tables that every opening of a company database makes sure
// of before anything reads it (RunStartUpAdditions checks exactly these), in
// the layouts the rest of the catalogue gives them.
#include "schema/later/additions.h"
#include "schema/later/start_up_additions.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

namespace {

// Columns each opening ensures on existing tables, grouped per table. An entry is a name and an
// SQL type, with an optional third item holding an SQL literal such as 'N'. The PARAMETERS and
// PARAMETERS_FIXES lists match except that EXCHANGE defaults to 'NFO' in one and 'BFO' in the
// other. PARA_FIXES carries only part of PARA's list.
const std::vector<TableAdditions> kStartUpColumns = {
    {"PARA",
     {{"SOFT_TYPE", "varchar(5)"},
      {"BSEFO", "varchar(1)", "'N'"},
      {"INCL_SERV_TAX3", "varchar(1)", "'Y'"},
      {"BATCH_TIME_FO", "varchar(50)"},
      {"LOCAL_IP_FO", "varchar(20)"},
      {"AMT_ROUND", "varchar(1)", "'N'"},
      {"VOU_ENABLE_CAP", "varchar(1)", "'N'"},
      {"FOSTAMPCONTROLAC", "varchar(20)"},
      {"DEFAULTEXCHANGE", "varchar(10)"},
      {"EXCHANGE", "varchar(10)", "'NFO'"},
      {"MEMBER", "varchar(1)", "'Y'"},
      {"MINSTAMPBILL", "varchar(1)", "'N'"},
      {"NEWBILLSYS", "varchar(1)", "'N'"},
      {"INCLCURR", "varchar(1)", "'N'"},
      {"TRN_SUM_FLAG", "varchar(1)", "'N'"},
      {"NOT_CR_CONTRA_FO", "varchar(1)", "'N'"},
      {"PASSEXPDAYS", "numeric"},
      {"STAMP_BUY_STARTDATE", "date"},
      {"STAMP_BUY_TYPE", "varchar(1)"}}},
    {"PARA_FIXES",
     {{"INCL_SERV_TAX3", "varchar(1)", "'Y'"},
      {"BATCH_TIME_FO", "varchar(50)"},
      {"LOCAL_IP_FO", "varchar(20)"},
      {"AMT_ROUND", "varchar(1)", "'N'"},
      {"FOSTAMPCONTROLAC", "varchar(20)"},
      {"EXCHANGE", "varchar(10)", "'BFO'"},
      {"MEMBER", "varchar(1)", "'Y'"},
      {"MINSTAMPBILL", "varchar(1)", "'N'"}}},
    {"PARAMETERS",
     {{"IGN_PARTY_TAXES_FO", "varchar(1)", "'N'"},
      {"TRNX_TAXMST", "varchar(1)", "'N'"},
      {"STT_FILE_POSTING", "varchar(1)", "'N'"},
      {"EXCHANGE", "varchar(10)", "'NFO'"}}},
    {"PARAMETERS_FIXES",
     {{"IGN_PARTY_TAXES_FO", "varchar(1)", "'N'"},
      {"TRNX_TAXMST", "varchar(1)", "'N'"},
      {"STT_FILE_POSTING", "varchar(1)", "'N'"},
      {"EXCHANGE", "varchar(10)", "'BFO'"}}},
    {"PARTYMST",
     {{"EXPFLAGMCX", "varchar(1)"}}},
    {"PARTYMST_LOG",
     {{"EXPFLAGMCX", "varchar(1)"}}},
    {"PARTYMST_PENDING",
     {{"EXPFLAGMCX", "varchar(1)"}}},
    {"FOTRNMAST",
     {{"REMARKPRO", "varchar(10)"},
      {"LOT", "numeric"},
      {"TR_BRANCHIND", "varchar(10)"},
      {"TR_SUBBRANCHIND", "varchar(10)"},
      {"TR_INTROBY", "varchar(10)"},
      {"REMARK", "varchar(10)"}}},
    {"FOTRNMAST_SUMM",
     {{"EXCH_NEW", "varchar(10)"}}},
    {"USERFILE",
     {{"GROUPSEC", "varchar(15)"},
      {"USER_LOCK_FLAG", "varchar(1)"},
      {"USER_LOCK_DATE", "date"},
      {"USER_LOCK_TIME", "varchar(10)"},
      {"USER_CREATE_DATE", "date"},
      {"USER_LASTPASS_CHNGDATE", "date"},
      {"USER_LASTLOGIN_DATE", "date"},
      {"USER_DEF_IP", "varchar(15)"}}},
    {"FOCTRNMAST",
     {{"LOT", "numeric"}}},
    {"STTFILECAP",
     {{"PREMARK", "varchar(1)"}}},
    {"CONTRACTS",
     {{"INTEROPSYMBOL", "varchar(20)"}}},
    {"REPORTMSGFO",
     {{"HTMLTEMPLATE", "text"}}},
};

// Whole tables ensured at opening, in the same TableAdditions shape as kStartUpColumns. Both lists
// sit in the anonymous namespace and are read only by the lambda in start_up_additions, which
// appends this one after the columns. SESSION_INFO and CURRENT_STATUS are also declared by the
// users family.
const std::vector<TableAdditions> kStartUpTables = {
    {"SESSION_INFO",
     {{"USERID", "varchar(10)"},
      {"ACTION", "varchar(10)"},
      {"ACTION_TIME", "date"},
      {"MACHINEIP", "varchar(35)"},
      {"SOFTWARE", "varchar(10)"},
      {"MACHINENAME", "varchar(35)"}}},
    {"CURRENT_STATUS",
     {{"CHNGDATE", "date"},
      {"CHNGTIME", "varchar(15)"},
      {"USERID", "varchar(15)"},
      {"MACHINEIP", "varchar(20)"},
      {"REMARK", "varchar(25)"},
      {"SETTNO", "varchar(25)"},
      {"STATUS", "varchar(10)"},
      {"EXCHANGE", "varchar(10)"}}},
    {"NIVDALNEW",
     {{"TEMP1", "varchar(10)"},
      {"TEMP2", "varchar(20)"},
      {"TEMP3", "varchar(6)"},
      {"TEMP4", "varchar(10)"},
      {"TEMP5", "varchar(20)"},
      {"TEMP6", "varchar(20)"},
      {"TEMP7", "varchar(20)"},
      {"TEMP8", "varchar(10)"},
      {"TEMP9", "varchar(10)"},
      {"QTY", "numeric"},
      {"TEMP10", "varchar(50)"},
      {"TEMP11", "varchar(20)"},
      {"INTTYPE", "varchar(20)"},
      {"SYMBOL", "varchar(10)"},
      {"EXPDATE", "varchar(10)"},
      {"STK", "numeric(14,2)"},
      {"OPTTYPE", "varchar(10)"},
      {"SECNAME", "varchar(100)"},
      {"TRDTIME", "varchar(50)"},
      {"TEMP12", "varchar(50)"},
      {"TEMP13", "varchar(10)"},
      {"TEMP14", "varchar(10)"},
      {"TEMP15", "varchar(25)"},
      {"TEMP16", "varchar(20)"},
      {"TEMP17", "varchar(50)"}}},
};

}  // namespace

// Returns the column entries and the table entries as one vector, built on the first call and kept
// for the program's lifetime. C++ runs the initialising lambda once even when several threads call
// at the same time, so callers may keep the returned reference.
const std::vector<TableAdditions>& start_up_additions() {
    static const std::vector<TableAdditions> all = [] {
        // Starting from a copy of kStartUpColumns makes every column entry come first, followed by
        // the table entries in listed order. For example, PARA's columns come before SESSION_INFO.
        std::vector<TableAdditions> v = kStartUpColumns;
        v.insert(v.end(), kStartUpTables.begin(), kStartUpTables.end());
        return v;
    }();
    return all;
}

void declare_start_up_additions_tables(Catalogue& c) {
    // The FOCTRNMAST declaration and the additions are both filed under this one family name.
    const std::string family = "start-up additions";
    // FOCTRNMAST is declared like FOTRNMAST before the additions are handed on, so the LOT entry
    // kStartUpColumns lists for it names a table this family has already declared.
    c.table({.name = "FOCTRNMAST", .like = "FOTRNMAST", .family = family});
    // Passes the same vector start_up_additions returns, which is the list RunStartUpAdditions
    // checks at each opening.
    declare_additions(c, start_up_additions(), family);
}

}  // namespace tarvex::schema
