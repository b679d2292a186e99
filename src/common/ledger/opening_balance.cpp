/*
 * Writes the opening-balance rows of PARTYTRN and posts the account-opening charge journal, all
 * through parameterised SQL whose table and sequence names fill() substitutes for the session. A
 * signed amount is split into the two amount columns: the sign picks the column and the absolute
 * value goes into it, while the other column is 0. Opening rows take their date from
 * opening_date(), so a save needs the company's financial year loaded. The charge path reads the
 * branch and PARAMETERS before it opens its transaction, so missing setup raises before anything
 * is written.
 */
#include "common/ledger/opening_balance.h"

#include "common/db/primitives.h"
#include "common/firm_variants.h"
#include "common/params/numbering.h"
#include "db/error.h"

#include <chrono>
#include <fmt/format.h>

namespace tarvex {

namespace {

// $1 account, $2 amount, $3 opening date, $4 workstation address. Updates the
// key's row, or inserts it when there is none, in one statement.
constexpr const char* kSaveSql = R"(
WITH upd AS (
  UPDATE {trn} SET debit = CASE WHEN $2::numeric < 0 THEN abs($2::numeric) ELSE 0 END,
                   credit = CASE WHEN $2::numeric > 0 THEN $2::numeric ELSE 0 END,
                   chngdate = CURRENT_DATE, chngtime = to_char(LOCALTIMESTAMP, 'HH24:MI:SS'), machineip = $4
   WHERE party_cd = $1 AND narr = 'Op.Balance' AND trn_type = 'O' AND exchange IS NULL
  RETURNING 1)
INSERT INTO {trn} (wdate, party_cd, narr, debit, credit, trn_type, value_date, controlno, segment,
                   chngdate, chngtime, machineip)
SELECT $3, $1, 'Op.Balance', CASE WHEN $2::numeric < 0 THEN abs($2::numeric) ELSE 0 END,
       CASE WHEN $2::numeric > 0 THEN $2::numeric ELSE 0 END, 'O', $3, nextval({seq}), 'NSE',
       CURRENT_DATE, to_char(LOCALTIMESTAMP, 'HH24:MI:SS'), $4
 WHERE NOT EXISTS (SELECT 1 FROM upd))";

// The same for every account of the master: $1 address (update); $1 opening
// date and $2 address (insert).
constexpr const char* kUpdateAllSql = R"(
UPDATE {trn} t SET debit = CASE WHEN m.op_bal < 0 THEN abs(m.op_bal) ELSE 0 END,
                   credit = CASE WHEN m.op_bal > 0 THEN m.op_bal ELSE 0 END,
                   chngdate = CURRENT_DATE, chngtime = to_char(LOCALTIMESTAMP, 'HH24:MI:SS'), machineip = $1
  FROM {mst} m
 WHERE t.party_cd = m.par_code AND t.narr = 'Op.Balance' AND t.trn_type = 'O' AND t.exchange IS NULL)";
// Inserts only for accounts that have no opening row yet, and a null OP_BAL is read as 0, so such
// an account gets a row with both columns 0. It runs after the update, so the rows it adds are not
// updated and counted a second time.
constexpr const char* kInsertAllSql = R"(
INSERT INTO {trn} (wdate, party_cd, narr, debit, credit, trn_type, value_date, controlno, segment,
                   chngdate, chngtime, machineip)
SELECT $1, m.par_code, 'Op.Balance', CASE WHEN COALESCE(m.op_bal,0) < 0 THEN abs(m.op_bal) ELSE 0 END,
       CASE WHEN COALESCE(m.op_bal,0) > 0 THEN m.op_bal ELSE 0 END, 'O', $1, nextval({seq}), 'NSE',
       CURRENT_DATE, to_char(LOCALTIMESTAMP, 'HH24:MI:SS'), $2
  FROM {mst} m
 WHERE m.par_code IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM {trn} t WHERE t.party_cd = m.par_code AND t.narr = 'Op.Balance'
                      AND t.trn_type = 'O' AND t.exchange IS NULL))";

// $1 voucher date, $2 voucher number, $3 narration, $4 control number,
// $5 user, $6 client, $7 credited account, $8 charge, $9 address.
constexpr const char* kChargeVoucherSql = R"(
INSERT INTO {vou} (voutype, voudate, vouno, clientcode, narr, debit, credit, controlno, settno, entrydate, userid)
SELECT 'JV', $1, $2, l.account, $3, l.debit, l.credit, $4, NULL, LOCALTIMESTAMP(0), $5
  FROM (VALUES (1, $6::text, $8::numeric, 0::numeric), (2, $7::text, 0::numeric, $8::numeric))
       AS l(n, account, debit, credit)
 ORDER BY l.n)";
// Both ledger lines use the voucher number as BILLNO and SBILLNO, and the voucher date as WDATE
// and VALUE_DATE. They are marked posted. $9, the address, is used only here.
constexpr const char* kChargeLedgerSql = R"(
INSERT INTO {trn} (party_cd, wdate, narr, debit, credit, billno, trn_type, value_date, trn_flag, settno, posted,
                   userid, controlno, sbillno, chngdate, chngtime, machineip)
SELECT l.account, $1, $3, l.debit, l.credit, $2, 'V', $1, 'V', NULL, 'Y', $5, $4, $2,
       CURRENT_DATE, to_char(LOCALTIMESTAMP, 'HH24:MI:SS'), $9
  FROM (VALUES (1, $6::text, $8::numeric, 0::numeric), (2, $7::text, 0::numeric, $8::numeric))
       AS l(n, account, debit, credit)
 ORDER BY l.n)";

db::Date opening_date(Session& s) {
    using namespace std::chrono;
    // Without a valid year start there is no opening date, so this raises with the no-data SQL
    // state instead.
    if (!s.company.FinYearFrom.ok())
        throw db::Error(db::kNoDataSqlState, "The financial year of the company is not known.");
    // The day before the year starts, so a year that begins on the first of a month dates its
    // opening rows on the last day of the month before.
    return db::Date(sys_days(s.company.FinYearFrom) - days(1));
}

std::string upper(std::string_view v) {
    std::string out(v);
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Fills the {trn}, {mst}, {vou} and {seq} holes. The sequence name is quoted because nextval
// receives it as a string literal inside the SQL.
std::string fill(const char* sql, Session& s) {
    return fmt::format(fmt::runtime(sql), fmt::arg("trn", s.table("PARTYTRN")), fmt::arg("mst", s.table("PARTYMST")),
                       fmt::arg("vou", s.table("VOUFILE")), fmt::arg("seq", db::quote_literal(s.table("SYSDBSEQUENCE"))));
}

}  // namespace

// Example: an amount of -250 gives debit 250 and credit 0, and 0 still writes a row with both
// columns 0. This is one statement with no explicit transaction.
void SaveOpeningBalance(Session& s, std::string_view party_code, double amount) {
    // Tested before opening_date(), so these firms need no financial year at all.
    if (FirmVariants(s.company.CompanyName).is(Variant::NoOpeningBalanceRows)) return;
    s.db().exec(fill(kSaveSql, s), {std::string(party_code), amount, opening_date(s), s.login.WorkstationIp});
}

long long SaveOpeningBalancesFromMaster(Session& s) {
    if (FirmVariants(s.company.CompanyName).is(Variant::NoOpeningBalanceRows)) return 0;
    // Both statements share one transaction, so a failed insert leaves the updates uncommitted
    // too.
    db::Transaction tx(s.db());
    auto date = opening_date(s);
    long long n = s.db().exec(fill(kUpdateAllSql, s), {s.login.WorkstationIp}).affected();
    n += s.db().exec(fill(kInsertAllSql, s), {date, s.login.WorkstationIp}).affected();
    tx.commit();
    return n;
}

bool CanEnterOpeningBalance(Session& s, std::string_view account_group, std::string_view user_id) {
    return !s.db()
                .exec(fmt::format("SELECT 1 FROM {} WHERE userid = $1 AND groupdes = $2 LIMIT 1",
                                  s.table("OPBALUSERFILE")),
                      {std::string(user_id), std::string(account_group)})
                .empty();
}

std::string PostAccountOpeningCharge(Session& s, std::string_view client_code, std::string_view branch_code) {
    auto& con = s.db();
    auto br = con.exec(fmt::format("SELECT bracopenchargeyn, bracopencharge, stamppapercode FROM {} WHERE code = $1 "
                                   "LIMIT 1",
                                   s.table("BRANCHMST")),
                       {std::string(branch_code)});
    // A missing branch, or a flag other than exactly "Y", returns "" before any other read.
    if (br.empty() || br[0][0].text() != "Y") return {};
    // Raising here, before the transaction opens, leaves the database untouched.
    if (br[0][1].is_null())
        throw db::Error(db::kNoDataSqlState,
                        fmt::format("Branch {} charges an account-opening fee but has no amount for it.", branch_code));
    auto charge = br[0][1].as<db::Numeric>();
    auto params = con.exec(fmt::format("SELECT acopenchargecode, acopen_narr FROM {} LIMIT 1", s.table("PARAMETERS")));
    std::string credit_account = br[0][2].text();
    // The branch's stamp-paper code wins. The PARAMETERS code is used only when the branch's code
    // is empty.
    if (credit_account.empty() && !params.empty()) credit_account = params[0][0].text();
    if (credit_account.empty())
        throw db::Error(db::kNoDataSqlState,
                        "No account is set to receive the account-opening charge (branch stamp-paper code or "
                        "the company's account-opening charge code).");
    std::string narr = params.empty() || params[0][1].text().empty() ? "A/C OPENING CHARGES" : params[0][1].text();

    db::Transaction tx(con);
    db::Date voudate = GetServerDate(s);
    // Example: bill number 42 on the 5th day of the 3rd month gives "JV42-0503", with the day
    // first, then the month, two digits each.
    std::string vouno = fmt::format("JV{}-{:02d}{:02d}", GetNextBillNo(s, "JV", voudate), unsigned(voudate.day()),
                                    unsigned(voudate.month()));
    long long controlno = GetNextSequenceNo(s);
    // The order is the $1 to $9 of the two statements, and the address must stay last for the pop
    // below.
    std::vector<db::Param> p = {voudate, vouno, narr, controlno, upper(s.login.LoginUserId),
                                std::string(client_code), credit_account, charge, s.login.WorkstationIp};
    auto vp = p;
    // The voucher statement refers only to $1 to $8, so the address is dropped to match its
    // parameter count.
    vp.pop_back();
    con.exec(fill(kChargeVoucherSql, s), vp);
    con.exec(fill(kChargeLedgerSql, s), p);
    // Both inserts commit together, or neither does.
    tx.commit();
    return vouno;
}

}  // namespace tarvex
