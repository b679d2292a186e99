// The state of one working session: the connection and the schema owner, the
// data source and database account it was opened with, the company and
// financial year read at connection, and the signed-on user. It is passed to
// every operation; nothing of it lives in a global.
#pragma once

#include "db/connection.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tarvex {

struct CompanyInfo {
    std::string CompanyName;   // key of every firm variant
    std::string CompanyCode;   // its first three characters
    db::Date FinYearFrom{}, FinYearTo{};
    std::string CompanyAdd1, CompanyAdd2, CompanyAdd3, CompanyAdd4;
    std::string CompOffName, CompOffContNo, CompOffEmail;
    std::string CompanyNewBillSys = "N";
    std::string CompanyInclCurr = "N";
    int foversion = 0;
    std::string BSEFO;
    std::string DEFAULTEXCHANGE = "NFO";
};

struct SignedOnUser {
    std::string LoginUserId;     // upper-cased user id
    std::string TypedUserId;     // the id as typed, recorded as the entering user
    std::string LoginRecordId;   // "00" is the administrator
    bool IsAdminUser = false;
    std::string UserContraEnable;
    std::string UserGroupSec;
    std::string NewSecurity = "N";
    std::string WorkstationIp;
    std::string WorkstationName;
    bool signed_on = false;
};

// Head-office ("MAIN") or branch ("BR") installation.
enum class SoftKind { Main, Branch };

struct Session {
    std::unique_ptr<db::Connection> con;
    std::string user;     // schema owner: the prefix of every table
    std::string COMDB;    // data source
    std::string DBUSER;   // database account of the connection
    std::string dbpwd;    // its password, kept in memory for child processes only
    CompanyInfo company;
    SignedOnUser login;
    SoftKind SoftType = SoftKind::Main;
    bool IsCmdLineStart = false;
    std::filesystem::path program_folder = std::filesystem::current_path();

    db::Connection& db() const;
    bool connected() const { return con != nullptr; }
    // owner.TABLE, quoted for SQL.
    std::string table(std::string_view name) const { return db::qualify(user, name); }
};

}  // namespace tarvex
