// Compact declaration of the columns and tables that the later upgrades add,
// for the family files of tables/: one list per family, each entry a table
// with the columns it gains (or has, when the upgrade creates it).
//
// Exchange codes are varchar(10) everywhere: a narrower or fixed-width
// exchange column of a step (CHAR(3), VARCHAR2(4), VARCHAR2(6)) is declared
// varchar(10), so that every exchange code fits and nothing is blank-padded.
#pragma once

#include "schema/catalogue.h"

#include <string>
#include <vector>

namespace tarvex::schema {

struct NewColumn {
    std::string name;
    std::string type;
    std::string default_sql;
    std::string fill_sql;  // one-off fill of the rows that exist when the column is added
};

struct TableAdditions {
    std::string table;
    std::vector<NewColumn> columns;
};

void declare_additions(Catalogue& c, const std::vector<TableAdditions>& list, const std::string& family);

}  // namespace tarvex::schema
