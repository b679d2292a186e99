// Creating or upgrading a company database for an installation: the schema
// through the one upgrader, the company's parameter rows when there are none.
#pragma once

#include "common/prompter.h"
#include "common/session.h"

#include <string>

namespace tarvex {

struct NewCompany {
    std::string name;
    db::Date fin_year_from{}, fin_year_to{};
};

// The Indian financial year (April to March) that holds the given day.
NewCompany financial_year_of(std::string name, db::Date day);

// Upgrades the schema and inserts the company's PARA and PARAMETERS rows when
// the tables are empty. Raises when a step failed, naming every failure.
void prepare_company_database(Session& s, const NewCompany& company, Prompter& p);

}  // namespace tarvex
