// The brokerage family: scheme brokerage, the F&O brokerage slabs with their
// change log, and the capital-market slabs with theirs. The common default
// slabs are kept under the code "ZZZZZZ"; slabs still stored under the old
// name "COMMON" are moved to it on every upgrade.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

#include "common/session.h"

namespace tarvex::schema {

// Declares each table of the family and the one data step in the catalogue passed in, all tagged
// "brokerage slabs".
void declare_brokerage_slab_tables(Catalogue& c) {
    // TURNOVERFROM and TURNOVERTO bound a turnover band within DATEFR..DATETO. FIXAMT is
    // numeric(14,6), leaving 8 integer digits, so 12345678.123456 fits. UNLIMITFLAG is one
    // character.
    c.table({.name = "FIXBROKMAST", .columns = {{.name = "BROKTYPE", .type = "varchar(6)"},
                         {.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "DATEFR", .type = "date"},
                         {.name = "DATETO", .type = "date"},
                         {.name = "TURNOVERFROM", .type = "numeric(14,2)"},
                         {.name = "TURNOVERTO", .type = "numeric(14,2)"},
                         {.name = "UNLIMITFLAG", .type = "varchar(1)"},
                         {.name = "FIXAMT", .type = "numeric(14,6)"}}, .family = "brokerage slabs"});

    // An insert that omits EXCHANGE gets 'NFO'. FIXEDBROKSALE, numeric(13,9), allows at most
    // 9999.999999999. FIXBROK_NEW, FIXMIN_NEW and SHARERATE, numeric(14,9), allow five integer
    // digits. FIXEDBROK, FIXMIN, FUTMIN and OPTIONEXPIRY have no precision limit.
    c.table({.name = "FOBROKSLAB",
             .columns = {{.name = "FIXEDBROKSALE", .type = "numeric(13,9)"},
                         {.name = "MACHINEIP", .type = "varchar(20)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "LOTMIN", .type = "numeric(10,5)"},
                         {.name = "SLB_SYMBOL", .type = "varchar(10)"},
                         {.name = "BROKTYPE", .type = "varchar(6)"},
                         {.name = "SLB_CLIENTCD", .type = "varchar(100)"},
                         {.name = "SLBFROM", .type = "date"},
                         {.name = "SLBTO", .type = "date"},
                         {.name = "SLB_BROKTYPE", .type = "varchar(100)"},
                         {.name = "FIXEDBROK", .type = "numeric"},
                         {.name = "FIXMIN", .type = "numeric"},
                         {.name = "FUTMIN", .type = "numeric"},
                         {.name = "SLB_SIDEFLAG", .type = "varchar(100)"},
                         {.name = "OPTIONEXPIRY", .type = "numeric"},
                         {.name = "SLB_CONTRACT", .type = "varchar(100)"},
                         {.name = "FIXBROK_NEW", .type = "numeric(14,9)"},
                         {.name = "FIXMIN_NEW", .type = "numeric(14,9)"},
                         {.name = "SHARERATE", .type = "numeric(14,9)"},
                         {.name = "CODETYPE", .type = "varchar(20)"}},
             .family = "brokerage slabs"});
    // Lists its own columns and also names FOBROKSLAB through like. LOTMIN, EXCHANGE with its
    // 'NFO' default, MACHINEIP, SLB_SYMBOL and BROKTYPE appear in both lists with the same types.
    c.table({.name = "FOBROKSLAB_LOG",
             .columns = {{.name = "LOTMIN", .type = "numeric(10,5)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"},
                         {.name = "STATUS", .type = "varchar(10)"},
                         {.name = "LOGIN_USERID", .type = "varchar(10)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(10)"},
                         {.name = "MACHINEIP", .type = "varchar(20)"},
                         {.name = "SLB_SYMBOL", .type = "varchar(10)"},
                         {.name = "BROKTYPE", .type = "varchar(6)"}},
             .like = "FOBROKSLAB",
             .family = "brokerage slabs"});
    // Declared after FOBROKSLAB, the table it updates. Once no row holds COMMON, later upgrades
    // update zero rows. No other condition applies, so slabs of every exchange and date range are
    // moved.
    c.data_step({.name = "move the COMMON slabs to ZZZZZZ",
                 .family = "brokerage slabs",
                 .run = [](Session& s) {
                     // The column name is unquoted, so Postgres folds slb_clientcd to lower case;
                     // both codes are fixed literals and no parameters are bound.
                     s.db().exec("UPDATE " + s.table("FOBROKSLAB") +
                                 " SET slb_clientcd = 'ZZZZZZ' WHERE slb_clientcd = 'COMMON'");
                 }});

    // SLB_CLIENTCD is varchar(10) here against 100 in FOBROKSLAB; the six-character ZZZZZZ fits
    // either. The data step above updates only FOBROKSLAB.
    c.table({.name = "SLABMAST",
             .columns = {{.name = "SLB_CLIENTCD", .type = "varchar(10)"},
                         {.name = "SLB_STN", .type = "varchar(10)"},
                         {.name = "SLB_BROKTYPE", .type = "varchar(10)"},
                         {.name = "SLB_FIXEDBRK", .type = "numeric(14,6)"},
                         {.name = "SLB_MINBROK", .type = "numeric(14,6)"},
                         {.name = "DATEFR", .type = "date"},
                         {.name = "DATETO", .type = "date"},
                         {.name = "MACHINEIP", .type = "varchar(20)"}},
             .family = "brokerage slabs"});
    // Records its time in varchar(12) where the other logs use varchar(10), and names its user
    // column USERID rather than LOGIN_USERID.
    c.table({.name = "SLABMAST_LOG", .columns = {{.name = "STATUS", .type = "varchar(10)"},
                         {.name = "CHNGDATE", .type = "date"},
                         {.name = "CHNGTIME", .type = "varchar(12)"},
                         {.name = "USERID", .type = "varchar(10)"}}, .like = "SLABMAST", .family = "brokerage slabs"});
}

}  // namespace tarvex::schema
