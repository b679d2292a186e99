// Tables the opening of a company database reads: the company parameter rows
// (one for NFO, one per further exchange), the colour table, and the control
// number sequence.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

// Registers the five start-up tables and one sequence on c; the function runs no SQL itself and
// only calls the catalogue.
void declare_start_up_tables(Catalogue& c) {
    // PARA holds the company name, four address lines and the financial-year range. Its EXCHANGE
    // column has no default here, while the start-up additions give it 'NFO'.
    c.table({.name = "PARA",
             .columns = {{.name = "COMPANY", .type = "varchar(100)"},
                         {.name = "ADD1", .type = "varchar(100)"},
                         {.name = "ADD2", .type = "varchar(100)"},
                         {.name = "ADD3", .type = "varchar(100)"},
                         {.name = "ADD4", .type = "varchar(100)"},
                         {.name = "FINYRFROM", .type = "date"},
                         {.name = "FINYRTO", .type = "date"},
                         {.name = "FOVERSION", .type = "numeric(5)"},
                         {.name = "BSEFO", .type = "varchar(1)"},
                         {.name = "DEFAULTEXCHANGE", .type = "varchar(10)"},
                         {.name = "NEWBILLSYS", .type = "varchar(1)"},
                         {.name = "INCLCURR", .type = "varchar(1)"},
                         {.name = "CONT_VOUNO", .type = "varchar(1)"},
                         {.name = "VOU_ENABLE_CAP", .type = "varchar(1)"},
                         {.name = "SOFT_TYPE", .type = "varchar(10)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = "start-up"});
    // Declared like PARA, but EXCHANGE defaults to 'BFO'. A row inserted here without an exchange
    // is therefore marked as the further exchange, not NFO.
    c.table({.name = "PARA_FIXES",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'BFO'"}},
             .like = "PARA",
             .family = "start-up"});
    // EXCHANGE defaults to 'NFO', matching the single NFO row of the company parameters.
    c.table({.name = "PARAMETERS",
             .columns = {{.name = "COMP_OFF_NAME", .type = "varchar(100)"},
                         {.name = "COMP_OFF_CONT_NO", .type = "varchar(50)"},
                         {.name = "COMP_OFF_EMAIL", .type = "varchar(100)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"}},
             .family = "start-up"});
    // Same pairing as PARA_FIXES: it is declared like PARAMETERS, with EXCHANGE defaulting to
    // 'BFO' instead of 'NFO'.
    c.table({.name = "PARAMETERS_FIXES",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'BFO'"}},
             .like = "PARAMETERS",
             .family = "start-up"});
    // One numeric colour value per row, with a one-character flag beside it.
    c.table({.name = "COLOR",
             .columns = {{.name = "CLR", .type = "numeric(10)"}, {.name = "FLAG", .type = "varchar(1)"}},
             .family = "start-up"});
    // The control-number sequence; only its name is given here.
    c.sequence({.name = "SYSDBSEQUENCE"});
}

}  // namespace tarvex::schema
