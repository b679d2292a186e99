// Tables the pick lists read: the account master with the columns the client
// lists show and search, the branch, group, bank, depository, state, scrip,
// contract and slab masters, the terminal-id map, and the head-office tables
// of the interest cycles, the business list and the warehouse locations.
// The client master carries prefix indexes so that a typed prefix reaches its
// rows through an index however large the master grows.
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

// Registers each pick-list table on the catalogue with one c.table call apiece. Every call passes
// the same family tag, and nothing here reads back what the catalogue already holds.
void declare_pick_list_tables(Catalogue& c) {
    // Every declaration in this function takes its family from this one string, so renaming it
    // here retags all sixteen tables at once.
    const std::string family = "pick-lists";
    // PAR_CODE has two indexes. The plain one serves equality and ordered scans under the column's
    // collation, which a varchar_pattern_ops index cannot. The pattern_ops one serves LIKE 'AB%'
    // prefix searches whatever the collation. The name index is built on upper(PAR_NAME), so a
    // search reaches it only when it uses that same expression, as in upper(PAR_NAME) LIKE 'AB%'
    // with the typed text already upper-cased. The other prefix indexes match the stored case
    // exactly.
    c.table({.name = "PARTYMST",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"},
                         {.name = "PAR_NAME", .type = "varchar(100)"},
                         {.name = "GROUPCLIENT", .type = "varchar(10)"},
                         {.name = "BRANCHIND", .type = "varchar(10)"},
                         {.name = "SUBBRANCHIND", .type = "varchar(10)"},
                         {.name = "GROUPLEVEL1", .type = "varchar(50)"},
                         {.name = "GROUPCODE", .type = "varchar(50)"},
                         {.name = "DPCODE", .type = "varchar(16)"},
                         {.name = "DPACCOUNTNO", .type = "varchar(16)"},
                         {.name = "SHORTNM", .type = "varchar(15)"},
                         {.name = "ITAXNO", .type = "varchar(15)"},
                         {.name = "MEMBER", .type = "varchar(1)"},
                         {.name = "CATG", .type = "varchar(7)"},
                         {.name = "ACCOUNT_TYPE", .type = "varchar(10)"}},
             .indexes = {{.name = "PARTYMST_PAR_CODE", .columns = {"PAR_CODE"}},
                         {.name = "PARTYMST_CODE_PREFIX", .columns = {"PAR_CODE varchar_pattern_ops"}},
                         {.name = "PARTYMST_NAME_PREFIX", .columns = {"upper(PAR_NAME) text_pattern_ops"}},
                         {.name = "PARTYMST_GROUPCLIENT_PREFIX", .columns = {"GROUPCLIENT varchar_pattern_ops"}},
                         {.name = "PARTYMST_SHORTNM_PREFIX", .columns = {"SHORTNM varchar_pattern_ops"}},
                         {.name = "PARTYMST_DPACCOUNTNO_PREFIX", .columns = {"DPACCOUNTNO varchar_pattern_ops"}},
                         {.name = "PARTYMST_ITAXNO_PREFIX", .columns = {"ITAXNO varchar_pattern_ops"}}},
             .family = family});
    // CODE is varchar(6) here, while the shared-routines family declares BRANCHMST.CODE as
    // varchar(10); a seven-character code fits only the wider of the two.
    c.table({.name = "BRANCHMST",
             .columns = {{.name = "CODE", .type = "varchar(6)"},
                         {.name = "NAME", .type = "varchar(100)"},
                         {.name = "ACTIVE", .type = "varchar(1)"},
                         {.name = "CONTRACTFLAG_EXP", .type = "varchar(1)"}},
             .family = family});
    // SUBCODE and MAINCODE are varchar(10), the width PARTYMST.SUBBRANCHIND and BRANCHIND use
    // above. This declaration adds no index, so a lookup by either code goes through the whole
    // table.
    c.table({.name = "BRANCHMST_SUB",
             .columns = {{.name = "SUBCODE", .type = "varchar(10)"},
                         {.name = "SUBNAME", .type = "varchar(100)"},
                         {.name = "MAINCODE", .type = "varchar(10)"}},
             .family = family});
    // Declared with the same two columns and widths as in the shared-routines family, so the two
    // declarations agree column for column.
    c.table({.name = "GROUPCLNTMST",
             .columns = {{.name = "GROUPCODE", .type = "varchar(10)"}, {.name = "GROUPNM", .type = "varchar(100)"}},
             .family = family});
    // A single column, whose varchar(50) matches OPBALUSERFILE.GROUPDES in the shared-routines
    // family.
    c.table({.name = "GROUPMAST",
             .columns = {{.name = "GROUPDES", .type = "varchar(50)"}},
             .family = family});
    // CLIENTCODE is varchar(10), the width of PARTYMST.PAR_CODE. BANKACNO is text, so account
    // numbers keep any leading zeros, up to 25 characters.
    c.table({.name = "BANKDETAILS",
             .columns = {{.name = "BANKACNO", .type = "varchar(25)"},
                         {.name = "BANKNAME", .type = "varchar(50)"},
                         {.name = "CLIENTCODE", .type = "varchar(10)"}},
             .family = family});
    // DPCODE is varchar(16) like PARTYMST.DPCODE, so a code copied from the client master fits
    // without being refused as too long.
    c.table({.name = "DPMASTER",
             .columns = {{.name = "DPCODE", .type = "varchar(16)"}, {.name = "DPNAME", .type = "varchar(100)"}},
             .family = family});
    // This declaration adds no index, so reading rows by CLIENTID or BRANCHCODE goes through the
    // whole table. RECORDTYPE holds a single character.
    c.table({.name = "FOBRANCHFILE",
             .columns = {{.name = "BRANCHCODE", .type = "varchar(15)"},
                         {.name = "CLIENTID", .type = "varchar(10)"},
                         {.name = "RECORDTYPE", .type = "varchar(1)"},
                         {.name = "PROCLIENT", .type = "varchar(50)"},
                         {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = family});
    // The only index is a varchar_pattern_ops one on SLB_CLIENTCD. LIKE 'AB%' on the client code
    // and equality tests can use it, but a range over SLBFROM and SLBTO cannot.
    c.table({.name = "FOBROKSLAB",
             .columns = {{.name = "SLB_CLIENTCD", .type = "varchar(10)"},
                         {.name = "SLBFROM", .type = "date"},
                         {.name = "SLBTO", .type = "date"},
                         {.name = "SLB_BROKTYPE", .type = "varchar(6)"},
                         {.name = "SLB_CONTRACT", .type = "varchar(10)"},
                         {.name = "FIXEDBROK", .type = "numeric"},
                         {.name = "FIXMIN", .type = "numeric"},
                         {.name = "OPTIONEXPIRY", .type = "numeric"}},
             .indexes = {{.name = "FOBROKSLAB_CLIENT_PREFIX", .columns = {"SLB_CLIENTCD varchar_pattern_ops"}}},
             .family = family});
    // Unlike PAR_NAME, SH_NAME is indexed as stored rather than through upper(), so a prefix
    // search reaches this index only with the same letter case as the stored name.
    c.table({.name = "SHAREMST",
             .columns = {{.name = "SH_CODE", .type = "varchar(10)"},
                         {.name = "SH_NAME", .type = "varchar(50)"},
                         {.name = "SH_SYMBOL", .type = "varchar(20)"},
                         {.name = "SH_SERIES", .type = "varchar(5)"},
                         {.name = "ISINCODE", .type = "varchar(50)"},
                         {.name = "SH_NODFROM", .type = "date"},
                         {.name = "SH_NODTO", .type = "date"},
                         {.name = "SH_SETTNO", .type = "varchar(10)"}},
             .indexes = {{.name = "SHAREMST_NAME_PREFIX", .columns = {"SH_NAME varchar_pattern_ops"}}},
             .family = family});
    // CODE holds up to six characters and NAME up to 30; a longer value is refused rather than
    // cut.
    c.table({.name = "STATEMST",
             .columns = {{.name = "CODE", .type = "varchar(6)"}, {.name = "NAME", .type = "varchar(30)"}},
             .family = family});
    // MICR is kept as text, so any leading zeros survive, up to 16 characters.
    c.table({.name = "BANKMASTER",
             .columns = {{.name = "BANKCODE", .type = "varchar(6)"},
                         {.name = "BANKNAME", .type = "varchar(50)"},
                         {.name = "MICR", .type = "varchar(16)"}},
             .family = family});
    // CYCLENO is text, so ordering by it compares characters: '10' sorts before '9' unless the
    // numbers are padded to the same width.
    c.table({.name = "BRCYCLE",
             .columns = {{.name = "PERIODFROM", .type = "date"},
                         {.name = "PERIODTO", .type = "date"},
                         {.name = "CYCLENO", .type = "varchar(5)"}},
             .family = family});
    // A code-and-name master whose CODE takes up to ten characters, the width of
    // PARTYMST.PAR_CODE.
    c.table({.name = "FRANMASTER",
             .columns = {{.name = "CODE", .type = "varchar(10)"}, {.name = "NAME", .type = "varchar(100)"}},
             .family = family});
    // No key is declared, so one CITY may appear with two STATE values, and a lookup by city
    // returns every such row.
    c.table({.name = "CITYSTATE",
             .columns = {{.name = "CITY", .type = "varchar(20)"}, {.name = "STATE", .type = "varchar(20)"}},
             .family = family});
    // EXCHANGE defaults to 'NFO', so a contract inserted without an exchange reads as NFO. The
    // SYMBOL index is not unique, so many contracts can share one symbol. CONTNAME is varchar(50)
    // here but varchar(60) and varchar(100) in the two price families.
    c.table({.name = "CONTRACTS",
             .columns = {{.name = "CONTNAME", .type = "varchar(50)"},
                         {.name = "SYMBOL", .type = "varchar(20)"},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"}},
             .indexes = {{.name = "CONTRACTS_SYMBOL", .columns = {"SYMBOL"}}},
             .family = family});
}

}  // namespace tarvex::schema
