// Users, sign-on and rights: the user record, the password history, the
// sign-on log, both menu-rights tables, the account-group rights, the
// client-master field rights, and the columns of the company parameter rows
// that sign-on and the rights windows read.
//
// Passwords are kept as libsodium password hashes in USERFILE.PASSWRD1 and in
// the history; a data step turns any older scrambled or clear password into a
// hash once (see users/passwords.cpp).
#include "schema/catalogue.h"
#include "schema/tables/families.h"
#include "users/passwords.h"

namespace tarvex::schema {

// Registers the users family's tables first and its password data step last, so the step is listed
// after every table of this family.
void declare_user_tables(Catalogue& c) {
    // PASSWRD is varchar(20), while PASSWRD1 is varchar(128), the buffer size libsodium's
    // crypto_pwhash_str output must fit in. LOCK_MASTER holds one digit and defaults to 0.
    // FOUNLOCKDAYS and UNLOCKVOU hold up to 999. ACTIVEEXCH defaults to 'FO'.
    c.table({.name = "USERFILE",
             .columns = {{.name = "USERID", .type = "varchar(10)"},
                         {.name = "USERNAME", .type = "varchar(50)"},
                         {.name = "PASSWRD", .type = "varchar(20)"},
                         {.name = "PASSWRD1", .type = "varchar(128)"},
                         {.name = "RECORDID", .type = "varchar(2)"},
                         {.name = "RECORDID1", .type = "varchar(2)"},
                         {.name = "BRANCHID", .type = "varchar(10)"},
                         {.name = "SECURITY", .type = "varchar(1800)"},
                         {.name = "SECURITYFO", .type = "varchar(1000)"},
                         {.name = "CONTRA_ENABLE", .type = "varchar(1)"},
                         {.name = "MULTILOGIN", .type = "varchar(1)"},
                         {.name = "MACHINEIP", .type = "varchar(100)"},
                         {.name = "USER_DEF_IP", .type = "varchar(15)"},
                         {.name = "USER_LOCK_FLAG", .type = "varchar(1)"},
                         {.name = "USER_LOCK_DATE", .type = "date"},
                         {.name = "USER_LOCK_TIME", .type = "varchar(10)"},
                         {.name = "USER_CREATE_DATE", .type = "date"},
                         {.name = "USER_LASTPASS_CHNGDATE", .type = "timestamp(0)"},
                         {.name = "USER_LASTLOGIN_DATE", .type = "timestamp(0)"},
                         {.name = "GROUPSEC", .type = "varchar(15)"},
                         {.name = "ACTIVEEXCH", .type = "varchar(10)", .default_sql = "'FO'"},
                         {.name = "FOUNLOCKDAYS", .type = "numeric(3)"},
                         {.name = "LOCK_MASTER", .type = "numeric(1)", .default_sql = "0"},
                         {.name = "UNLOCKVOU", .type = "numeric(3)"},
                         {.name = "GRPCODE", .type = "varchar(35)"},
                         {.name = "CLTR_OPTION", .type = "varchar(100)"}},
             // A user is found by the upper-cased id: one row per such id.
             .indexes = {{.name = "USERFILE_UID", .columns = {"upper(USERID)"}, .unique = true}},
             .family = "users"});
    // OLDPASS and NEWPASS share PASSWRD1's 128 width. The index on the upper-cased id and change
    // date is not unique, so two changes in the same second are both kept, and a lookup of one
    // user's history in date order can use it.
    c.table({.name = "USERPASSHISTORY",
             .columns = {{.name = "USRID", .type = "varchar(10)"},
                         {.name = "CHANGEDATE", .type = "timestamp(0)"},
                         {.name = "OLDPASS", .type = "varchar(128)"},
                         {.name = "NEWPASS", .type = "varchar(128)"},
                         {.name = "IP", .type = "varchar(15)"}},
             .indexes = {{.name = "USERPASSHISTORY_UID", .columns = {"upper(USRID)", "CHANGEDATE"}}},
             .family = "users"});
    // ACTION_TIME is timestamp(0), so each log row keeps its time to the whole second.
    c.table({.name = "SESSION_INFO",
             .columns = {{.name = "USERID", .type = "varchar(10)"},
                         {.name = "ACTION", .type = "varchar(10)"},
                         {.name = "ACTION_TIME", .type = "timestamp(0)"},
                         {.name = "MACHINEIP", .type = "varchar(35)"},
                         {.name = "SOFTWARE", .type = "varchar(10)"},
                         {.name = "MACHINENAME", .type = "varchar(35)"}},
             .family = "users"});
    // The index is not unique, so one user may hold several rows with the same menu name.
    c.table({.name = "FOMNUFILE",
             .columns = {{.name = "MNUID", .type = "varchar(10)"},
                         {.name = "MNUNAME", .type = "varchar(50)"},
                         {.name = "USERID", .type = "varchar(20)"},
                         {.name = "SECTYPE", .type = "varchar(5)"}},
             .indexes = {{.name = "FOMNUFILE_UID", .columns = {"upper(USERID)", "MNUNAME"}}},
             .family = "users"});
    // Same layout and index columns as FOMNUFILE, plus MNUTYPE. Its index gets its own name
    // because two indexes in one schema cannot share one.
    c.table({.name = "FOMNUFILENEW",
             .columns = {{.name = "MNUID", .type = "varchar(10)"},
                         {.name = "MNUNAME", .type = "varchar(50)"},
                         {.name = "USERID", .type = "varchar(20)"},
                         {.name = "SECTYPE", .type = "varchar(5)"},
                         {.name = "MNUTYPE", .type = "varchar(1)"}},
             .indexes = {{.name = "FOMNUFILENEW_UID", .columns = {"upper(USERID)", "MNUNAME"}}},
             .family = "users"});
    // Menu rights of the capital-market program; only the user window
    // touches one of its rows.
    c.table({.name = "CAPMNUFILE",
             .columns = {{.name = "MNUID", .type = "varchar(10)"},
                         {.name = "MNUNAME", .type = "varchar(50)"},
                         {.name = "USERID", .type = "varchar(20)"},
                         {.name = "SECTYPE", .type = "varchar(5)"}},
             .family = "users"});
    // One declaration serves both tables. The index name is built from the table name, giving
    // VOUUSERFILE_UID and OPBALUSERFILE_UID, since index names must differ.
    for (const char* name : {"VOUUSERFILE", "OPBALUSERFILE"})
        c.table({.name = name,
                 .columns = {{.name = "USERID", .type = "varchar(10)"},
                             {.name = "GROUPCODE", .type = "varchar(6)"},
                             {.name = "GROUPDES", .type = "varchar(35)"}},
                 .indexes = {{.name = std::string(name) + "_UID", .columns = {"upper(USERID)", "GROUPCODE"}}},
                 .family = "users"});
    // The client master reads the first ten rights by position: USERID and
    // INTROBY..STATECODE must stay the first eleven columns, in this order.
    std::vector<Column> clntsec = {{.name = "USERID", .type = "varchar(10)"}};
    // Appends in list order, so a name's place in this list is its column position. There are 26
    // one-character rights after USERID, 27 columns in all. A new right belongs at the end so the
    // first eleven stay in place.
    for (const char* col : {"INTROBY", "DPCODE", "DPACCOUNTNO", "DPTYPE", "ITAXNO", "INTROCOMM", "FOINTROCOMM",
                            "BRANCHIND", "SUBBRANCHIND", "STATECODE", "NSETAX", "FONSETAX", "STAMP", "FOSTAMP",
                            "OPENBAL", "ALL_EXCH_OPENBAL", "TAX1", "TAX2", "TOTMINBROK", "STT", "BROK", "STAX",
                            "STAX_TURN", "STAX_STAMP", "MOBILE", "EMAIL"})
        clntsec.push_back({.name = col, .type = "varchar(1)"});
    c.table({.name = "CLNTSEC", .columns = clntsec, .family = "users"});
    // CHNGTIME is text, so within one EXCHANGE and CHNGDATE the index orders rows by string
    // comparison. It matches clock order only when all times share one fixed-width form, such as
    // "09:05:00" before "10:00:00".
    c.table({.name = "CURRENT_STATUS",
             .columns = {{.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(15)"},
                         {.name = "USERID", .type = "varchar(15)"},
                         {.name = "MACHINEIP", .type = "varchar(20)"},
                         {.name = "REMARK", .type = "varchar(25)"},
                         {.name = "SETTNO", .type = "varchar(25)"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             // The status bar reads the latest bill deletion of an exchange.
             .indexes = {{.name = "CURRENT_STATUS_LATEST", .columns = {"EXCHANGE", "CHNGDATE", "CHNGTIME"}}},
             .family = "users"});
    // GROUPCD and SUBGROUP are six characters, the same width as GROUPCODE in VOUUSERFILE and
    // OPBALUSERFILE.
    c.table({.name = "GROUPMAST",
             .columns = {{.name = "GROUPCD", .type = "varchar(6)"},
                         {.name = "SUBGROUP", .type = "varchar(6)"},
                         {.name = "GROUPDES", .type = "varchar(35)"}},
             .family = "users"});
    // Lists only the PARA columns that sign-on and the rights windows read; the start-up family
    // declares the rest. STTCALIMP defaults to 'I'.
    c.table({.name = "PARA",
             .columns = {{.name = "SOFT_TYPE", .type = "varchar(5)"},
                         {.name = "STTCALIMP", .type = "varchar(1)", .default_sql = "'I'"},
                         {.name = "PASSEXPDAYS", .type = "numeric"},
                         {.name = "FODATELOCKNEW", .type = "date"}},
             .family = "users"});
    // AUTOLOCKDAYS is numeric(2), so it holds at most 99. FONEWSECURITY and AUTOLOCKDATA default
    // to 'N'.
    c.table({.name = "PARAMETERS",
             .columns = {{.name = "FONEWSECURITY", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "AUTOLOCKDATA", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "AUTOLOCKDAYS", .type = "numeric(2)"}},
             .family = "users"});
    // Passes users::hash_stored_passwords itself as the step's run callable; this file only
    // registers the step and does not call it.
    c.data_step({.name = "hash the stored user passwords", .family = "users", .run = users::hash_stored_passwords});
}

}  // namespace tarvex::schema
