/*
 * Derives a company's April-to-March financial year from a day and prepares the company database.
 * The schema upgrade must finish with no failures before the parameter rows are seeded; otherwise
 * the call raises with every failed step.
 */
#include "startup/installation.h"

#include "schema/upgrader.h"
#include "startup/startup.h"

#include <fmt/format.h>
#include <stdexcept>

namespace tarvex {

// Example: a day in February of year Y gives 1 April Y−1 to 31 March Y. A day in June of Y gives 1
// April Y to 31 March Y+1.
NewCompany financial_year_of(std::string name, db::Date day) {
    using namespace std::chrono;
    int y = int(day.year());
    if (day.month() < April) --y;
    return {std::move(name), year_month_day{year(y), April, std::chrono::day(1)},
            year_month_day{year(y + 1), March, std::chrono::day(31)}};
}

void prepare_company_database(Session& s, const NewCompany& company, Prompter& p) {
    auto report = schema::upgrade_schema(s, p);
    if (!report.ok()) {
        std::string all;
        // Each failure goes on its own line as "step: message".
        for (auto& f : report.failures) all += fmt::format("\n{}: {}", f.step, f.message);
        throw std::runtime_error("The schema could not be brought up to date:" + all);
    }
    // Both inserts share one transaction. NOT EXISTS leaves tables that already hold a row
    // untouched, so the call can be repeated. kBuildNumber is stored as foversion.
    db::Transaction tx(s.db());
    s.db().exec("INSERT INTO " + s.table("PARA") +
                    " (company, finyrfrom, finyrto, foversion, bsefo, soft_type) "
                    "SELECT $1, $2, $3, $4, 'N', 'MAIN' WHERE NOT EXISTS (SELECT 1 FROM " + s.table("PARA") + ")",
                {company.name, company.fin_year_from, company.fin_year_to, kBuildNumber});
    s.db().exec("INSERT INTO " + s.table("PARAMETERS") + " (exchange) SELECT 'NFO' WHERE NOT EXISTS (SELECT 1 FROM " +
                s.table("PARAMETERS") + ")");
    tx.commit();
}

}  // namespace tarvex
