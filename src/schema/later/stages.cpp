#include "schema/later/stages.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tarvex::schema {

namespace {

struct Step {
    std::string name;
    std::function<void(Session&)> run;
};

// Runs `sql` with {TABLE} names replaced by the owner's quoted tables.
void exec(Session& s, std::string sql, std::initializer_list<const char*> tables,
          const std::vector<db::Param>& params = {}) {
    for (const char* t : tables) {
        const std::string key = fmt::format("{{{}}}", t);
        for (size_t pos; (pos = sql.find(key)) != std::string::npos;) sql.replace(pos, key.size(), s.table(t));
    }
    s.db().exec(sql, params);
}

// A correction that must happen once per database: recorded in
// SCHEMA_ONE_OFF in the same transaction as its work.
Step once(std::string name, std::function<void(Session&)> work) {
    return {name, [name, work](Session& s) {
                if (s.db().exec("INSERT INTO " + s.table("SCHEMA_ONE_OFF") +
                                    " (name) VALUES ($1) ON CONFLICT (name) DO NOTHING",
                                {name})
                        .affected() == 1)
                    work(s);
            }};
}

UpgradeReport run_steps(Session& s, Prompter& p, const std::vector<Step>& steps) {
    UpgradeReport report;
    for (const auto& st : steps) {
        p.progress(st.name);
        try {
            db::Transaction tx(s.db());
            st.run(s);
            tx.commit();
            ++report.data_steps_run;
        } catch (const std::exception& e) {
            report.failures.push_back({st.name, e.what()});
            p.message(fmt::format("{} At Line-> {}", e.what(), st.name));
        }
    }
    return report;
}

// The words of the trimmed name: the first is the first name; with three or
// more, the second is the middle name and the rest the last name; with two,
// the second is the last name.
constexpr const char* kNameSplit = R"(
UPDATE {PARTYMST} SET firstname = w[1],
       middlename = CASE WHEN cardinality(w) >= 3 THEN w[2] END,
       lastname = CASE WHEN cardinality(w) = 2 THEN w[2]
                       WHEN cardinality(w) >= 3 THEN array_to_string(w[3:], ' ') END
  FROM (SELECT par_code AS code, regexp_split_to_array(btrim(par_name), '\s+') AS w
          FROM {PARTYMST}
         WHERE groupcode LIKE 'Sundry%' AND btrim(par_name) <> '' AND firstname IS NULL) n
 WHERE par_code = n.code)";

// Flags of one character per segment, 18 segments: a shorter flag is padded
// with '0' (segment not active); no character is replaced.
Step pad_flags(const char* table) {
    return {fmt::format("client flags of {}", table), [table](Session& s) {
                s.db().exec(fmt::format("UPDATE {} SET activeflag = rpad(COALESCE(activeflag, ''), 18, '0') "
                                        "WHERE activeflag IS NULL OR length(activeflag) < 18",
                                        s.table(table)));
            }};
}

const std::vector<Step>& later_steps() {
    static const std::vector<Step> steps = {
        pad_flags("PARTYMST"),
        pad_flags("PARTYMST_PENDING"),
        {"exchange of the NFO parameter rows",
         [](Session& s) {
             exec(s, "UPDATE {PARA} SET exchange = 'NFO' WHERE exchange IS DISTINCT FROM 'NFO'", {"PARA"});
             exec(s, "UPDATE {PARAMETERS} SET exchange = 'NFO' WHERE exchange IS DISTINCT FROM 'NFO'",
                  {"PARAMETERS"});
         }},
        // An 'NFO' row of a per-exchange table is the BSE row of an older
        // layout, unless the table already has its BSE row.
        {"exchange of the BSE parameter rows",
         [](Session& s) {
             exec(s, "UPDATE {PARA_FIXES} SET exchange = 'BFO' WHERE exchange = 'NFO' "
                     "AND NOT EXISTS (SELECT 1 FROM {PARA_FIXES} WHERE exchange = 'BFO')",
                  {"PARA_FIXES"});
             exec(s, "UPDATE {PARAMETERS_FIXES} SET exchange = 'BFO' WHERE exchange = 'NFO' "
                     "AND NOT EXISTS (SELECT 1 FROM {PARAMETERS_FIXES} WHERE exchange = 'BFO')",
                  {"PARAMETERS_FIXES"});
         }},
        {"lot size of FUTIVX",
         [](Session& s) {
             exec(s, "INSERT INTO {INSTRUMENTS} (instrument_type, lotsize) SELECT 'FUTIVX', '200' "
                     "WHERE NOT EXISTS (SELECT 1 FROM {INSTRUMENTS} WHERE instrument_type = 'FUTIVX')",
                  {"INSTRUMENTS"});
         }},
        once("split of client names", [](Session& s) { exec(s, kNameSplit, {"PARTYMST"}); }),
    };
    return steps;
}

const std::vector<Step>& gst_steps() {
    static const std::vector<Step> steps = {
        // Periods that began before GST and reach past it end the day before;
        // a period that begins later is not cut (it would end before it began).
        {"close old tax codes at 30-06-2017",
         [](Session& s) {
             exec(s, "UPDATE {STAXMASTER} SET dateto = DATE '2017-06-30' WHERE dateto >= DATE '2017-07-01' "
                     "AND datefrom < DATE '2017-07-01' AND taxcode NOT IN ('CGST', 'SGST', 'IGST', 'UTT')",
                  {"STAXMASTER"});
         }},
        {"close cess rates at 30-06-2017",
         [](Session& s) {
             exec(s, "UPDATE {SBCSTAXMST} SET dateto = DATE '2017-06-30' WHERE dateto >= DATE '2017-07-01' "
                     "AND datefrom < DATE '2017-07-01'",
                  {"SBCSTAXMST"});
         }},
        {"GST rates",
         [](Session& s) {
             exec(s, R"(INSERT INTO {STAXMASTER} (taxcode, datefrom, dateto, flag, taxper)
SELECT r.code, DATE '2017-07-01', DATE '2050-12-31', 'Y', r.rate
  FROM (VALUES ('CGST', 9), ('SGST', 9), ('IGST', 18), ('UTT', 9)) AS r(code, rate)
 WHERE NOT EXISTS (SELECT 1 FROM {STAXMASTER} m WHERE m.taxcode = r.code))",
                  {"STAXMASTER"});
         }},
        once("service tax ends with GST in 2017-18",
             [](Session& s) {
                 for (const char* t : {"PARA", "PARA_FIXES"})
                     s.db().exec("UPDATE " + s.table(t) +
                                 " SET staxforcedate = DATE '2017-07-01', staxper = 0, staxper8 = 14 "
                                 "WHERE finyrto = DATE '2018-03-31'");
             }),
    };
    return steps;
}

}  // namespace

UpgradeReport UpgradeSchemaLater(Session& s, Prompter& p) { return run_steps(s, p, later_steps()); }

UpgradeReport UpgradeSchemaGst(Session& s, Prompter& p) { return run_steps(s, p, gst_steps()); }

bool StateCodeExists(Session& s, std::string_view code) {
    return !s.db().exec("SELECT 1 FROM " + s.table("STATEMST") + " WHERE code = $1", {code}).empty();
}

}  // namespace tarvex::schema
