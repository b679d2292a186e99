// The company and exchange parameter tables and the masters kept beside them:
// PARA and PARAMETERS (the settings of NFO) with their _FIXES twins (one row
// per further exchange), the charge heads, the holiday calendar, the report
// messages, the expense heads and the clients' expense schedule.
//
// Every setting the "Parameters" window shows exists in both a base table
// and its twin, so its columns come from the window's field table. A _FIXES
// table keeps one row per exchange by a unique index on EXCHANGE.
#include "masters/params/param_fields.h"
#include "schema/catalogue.h"
#include "schema/tables/families.h"

namespace tarvex::schema {

namespace {

using masters::params::Home;

// A column declared besides the window's fields. declare_pair always puts it in the base table,
// and also in the _FIXES twin when both is set. If the name is already present, from EXCHANGE or a
// window field, the earlier type and default are kept.
struct Extra {
    const char* name;
    const char* type;
    // Copied unchanged into the Column's default_sql as SQL text, e.g. 'N' in quotes or the number
    // 30.
    const char* default_sql;
    bool both;  // also in the _FIXES twin
};

// Columns of PARA that the window does not show.
const Extra kParaExtras[] = {
    {"BATCH_TIME_FO", "varchar(50)", "", true},
    {"LOCAL_IP_FO", "varchar(20)", "", true},
    {"INCL_SERV_TAX3", "varchar(1)", "'Y'", true},
    {"BSEFO", "varchar(1)", "'N'", false},
    {"TRN_SUM_FLAG", "varchar(1)", "'N'", false},
    {"NEWBILLSYS", "varchar(1)", "'N'", false},
    {"INCLCURR", "varchar(1)", "'N'", false},
    {"NOT_CR_CONTRA", "varchar(1)", "'N'", false},
    {"IGN_DISCODE", "varchar(1)", "'N'", false},
    {"EN_7DAYS_CLIENT", "varchar(1)", "'Y'", false},
    {"CONT_VOUNO", "varchar(1)", "'N'", false},
    {"VOU_ENABLE_CAP", "varchar(1)", "'N'", false},
    {"BRANCH_HEADOFF_GST", "varchar(1)", "'B'", false},
    {"VOUBANKAC", "varchar(1)", "", false},
    {"STAMPDUTYROUNDCAP", "varchar(1)", "", false},
    {"STAMP_BUY_TYPE", "varchar(1)", "", false},
    {"STAMP_BUY_STARTDATE", "date", "", false},
    {"OPBROKCHANGEDATE", "date", "", false},
    {"PASSEXPDAYS", "numeric", "", false},
    {"SLNO", "varchar(10)", "", false},
    {"SOFT_TYPE", "varchar(5)", "", false},
    {"CON_MONTHS", "varchar(20)", "", false},
};

// Columns of PARAMETERS that the window does not show.
const Extra kParametersExtras[] = {
    {"PAYOUTSTOPONACTUAL", "varchar(1)", "", false},
    {"BROKONINTEXAS", "varchar(1)", "'Y'", true},
    {"NSETAXONINTEXAS", "varchar(1)", "'Y'", true},
    {"STAMPONINTEXAS", "varchar(1)", "'Y'", true},
    {"FOSTAMPINTAXMST", "varchar(1)", "'N'", true},
    {"IGN_PARTY_TAXES_FO", "varchar(1)", "'N'", true},
    {"TRNX_TAXMST", "varchar(1)", "'N'", true},
    {"ESAS_POS", "varchar(1)", "'N'", true},
    {"TAX2ONFUTEXP", "varchar(1)", "'N'", true},
    {"TAX2ONSTK", "varchar(1)", "'Y'", true},
    {"ESAS_CLIENTWISE", "varchar(1)", "'Y'", true},
    {"ESAS_PRO", "varchar(10)", "", true},
    {"CL_HOUSE_FO", "varchar(10)", "", true},
    {"CL_STARTDATE_FO", "date", "", true},
    {"BANKNIFTY_STARTDATE", "date", "", true},
    {"BANKNIFTY_ENDDATE", "date", "", true},
    {"STT_FILE_POSTING", "varchar(1)", "'N'", true},
    {"EXCL_ELM", "varchar(1)", "'N'", true},
    {"ILQ_SCRIP", "varchar(1)", "'N'", true},
    {"PROV_PARTYTRN_PENL", "varchar(1)", "'N'", true},
    {"FOBROKONIMP", "varchar(1)", "'N'", true},
    {"FOPROCODE", "varchar(10)", "", true},
    {"CORPORATE_OFFICE", "varchar(150)", "", true},
    {"COMP_OFF_NAME", "varchar(50)", "", false},
    {"COMP_OFF_CONT_NO", "varchar(50)", "", false},
    {"COMP_OFF_EMAIL", "varchar(50)", "", false},
    {"CIN_NO", "varchar(50)", "", false},
    {"GRIV_EMAIL", "varchar(25)", "", false},
    {"COMP_LOGO_URL", "varchar(100)", "", false},
    {"CLEARING_HOUSE", "varchar(10)", "", false},
    {"CLEARING_STARTDATE", "date", "", false},
    {"CLEARING_PARAMETER", "varchar(20)", "", false},
    {"PARTYCOUNT", "numeric(10)", "", false},
    {"STTPAYENABLE", "varchar(1)", "'N'", false},
    {"STTROUND", "varchar(1)", "'N'", false},
    {"AUTOLOCKDATA", "varchar(1)", "'N'", false},
    {"CHECKAMTFORCASHVOU", "varchar(1)", "'N'", false},
    {"JV_ALLOW_DIS", "varchar(1)", "'N'", false},
    {"VOUEDIT_DIS", "varchar(1)", "'N'", false},
    {"MULTIDBCLIENT", "varchar(1)", "'N'", false},
    {"BRACFIXES", "varchar(1)", "'N'", false},
    {"NEWBILL_STAMP", "varchar(1)", "'N'", false},
    {"USE_SCRIPSUM", "varchar(1)", "'N'", false},
    {"SHOWEMAILALERT", "varchar(1)", "'Y'", false},
    {"VOUREF", "varchar(1)", "'C'", false},
    {"AUTOLOCKDAYS", "numeric(2)", "", false},
    {"FINDAY_INDISC", "numeric(3)", "30", false},
    {"ACOPENCHARGECODE", "varchar(10)", "", false},
    {"ACOPENCHARGE", "numeric(14,2)", "", false},
    {"ACOPEN_NARR", "varchar(40)", "'A/C OPENING CHARGE'", false},
};

// Builds a base table and its _FIXES twin in three rounds: EXCHANGE first, then each window field
// whose home equals home, in the field table's order, then the n entries of extras. The two tables
// thus share every window column and differ only in the EXCHANGE default and the extras not marked
// both. For example, PARA takes all 22 of kParaExtras, while PARA_FIXES takes only the first
// three.
void declare_pair(Catalogue& c, const char* base, const char* twin, Home home, const Extra* extras, size_t n) {
    Table b{.name = base, .family = "parameters"};
    Table t{.name = twin, .family = "parameters"};
    // EXCHANGE goes in first so that add() skips any later field or extra of that name and these
    // per-table defaults hold. A base row inserted without an exchange reads 'NFO', a twin row
    // 'BFO'.
    b.columns.push_back({.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"});
    t.columns.push_back({.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'BFO'"});
    // Appends col unless a column of that name is already in tab, so the first declaration wins;
    // the check scans the columns added so far. Taking col by value lets one Column built in the
    // loop go to both tables.
    auto add = [](Table& tab, Column col) {
        for (const auto& have : tab.columns)
            if (have.name == col.name) return;  // VOUCHERFLAG stands in two boxes
        tab.columns.push_back(std::move(col));
    };
    // Each window field is added to both tables, so every setting the window edits has a column in
    // the base row and in each exchange's twin row.
    for (const auto& f : masters::params::param_fields()) {
        if (f.home != home) continue;
        Column col{.name = f.column, .type = f.type, .default_sql = f.default_sql};
        add(b, col);
        add(t, col);
    }
    // Extras come after the window fields, so an extra reusing a field's name gives way to the
    // field's type and default.
    for (size_t i = 0; i < n; ++i) {
        Column col{.name = extras[i].name, .type = extras[i].type, .default_sql = extras[i].default_sql};
        add(b, col);
        if (extras[i].both) add(t, col);
    }
    t.like = base;
    // The index name is the twin's name plus _EXCHANGE_UK, e.g. PARA_FIXES_EXCHANGE_UK. A second
    // twin row for the same exchange fails on it; the base table gets no such index.
    t.indexes.push_back({.name = std::string(twin) + "_EXCHANGE_UK", .columns = {"EXCHANGE"}, .unique = true});
    // The base is handed to the catalogue before the twin that names it in like; b and t are not
    // used after being moved.
    c.table(std::move(b));
    c.table(std::move(t));
}

}  // namespace

// Declares the two parameter pairs first, then the party lookups, charge heads, holidays, report
// messages, expense heads and expense schedule, all under family "parameters".
void declare_parameter_master_tables(Catalogue& c) {
    // std::size passes each extras array's length, so an entry added to kParaExtras or
    // kParametersExtras needs no other change here.
    declare_pair(c, "PARA", "PARA_FIXES", Home::Para, kParaExtras, std::size(kParaExtras));
    declare_pair(c, "PARAMETERS", "PARAMETERS_FIXES", Home::Parameters, kParametersExtras,
                 std::size(kParametersExtras));

    // The parties the code boxes look up, and the clients' per-exchange rows
    // that the commodity set-up copies.
    c.table({.name = "PARTYMST",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"}, {.name = "PAR_NAME", .type = "varchar(100)"}},
             .family = "parameters"});
    // Same two columns as PARTYMST; PARTYMST itself is declared with these columns here and again
    // by declare_later_fifo_tables under family "later tables".
    c.table({.name = "PARTYMST_PENDING",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"}, {.name = "PAR_NAME", .type = "varchar(100)"}},
             .family = "parameters"});
    // No unique index is declared on PAR_CODE and EXCHANGE, so as far as this declaration goes,
    // one client can hold several rows for one exchange.
    c.table({.name = "PARTYMST_FIXES",
             .columns = {{.name = "PAR_CODE", .type = "varchar(10)"}, {.name = "EXCHANGE", .type = "varchar(10)"}},
             .family = "parameters"});

    // Charge heads: one row per exchange ("FO" for NSE F&O) and head.
    c.table({.name = "TAX_DETAIL",
             .columns = {{.name = "EXCHANGE", .type = "varchar(10)"},
                         {.name = "TAXTYPE", .type = "varchar(10)"},
                         {.name = "NARRATION", .type = "varchar(15)"},
                         {.name = "CONTROLAC", .type = "varchar(10)"},
                         {.name = "ROUNDOFF", .type = "varchar(1)"},
                         {.name = "ONEXP", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "STAX_CONTROLAC_TAX3", .type = "varchar(10)"},
                         {.name = "GST", .type = "varchar(1)", .default_sql = "'N'"},
                         {.name = "T_SPFLAG", .type = "varchar(2)", .default_sql = "'P'"}},
             .family = "parameters"});

    // One holiday per date and exchange, an empty exchange counting as NFO
    // (written upper(coalesce(exchange,'nfo')) so that it reads the same
    // in lower case).
    c.table({.name = "HOLIDAY",
             .columns = {{.name = "HDATE", .type = "date"},
                         {.name = "REASON", .type = "varchar(100)", .not_null = true},
                         {.name = "EXCHANGE", .type = "varchar(10)", .default_sql = "'NFO'"}},
             .indexes = {{.name = "HOLIDAY_UK", .columns = {"HDATE", "upper(coalesce(exchange,'nfo'))"}, .unique = true}},
             .family = "parameters"});

    // The unique index keeps one footer and template per REPORTTYPE, though under PostgreSQL's
    // unique-index rules several rows with a NULL REPORTTYPE are still allowed. REPORTFOOTER holds
    // up to 1000 characters, HTMLTEMPLATE any length.
    c.table({.name = "REPORTMSGFO",
             .columns = {{.name = "REPORTTYPE", .type = "varchar(50)"},
                         {.name = "REPORTFOOTER", .type = "varchar(1000)"},
                         {.name = "HTMLTEMPLATE", .type = "text"}},
             .indexes = {{.name = "REPORTMSGFO_UK", .columns = {"REPORTTYPE"}, .unique = true}},
             .family = "parameters"});

    // EXPNO here is unique text of up to 15 characters, while EXPENSES_SCHEDULE stores EXPNO as
    // numeric(3). A schedule row can therefore carry only expense numbers that read as whole
    // numbers up to 999, and the schema declares no link between the two tables.
    c.table({.name = "EXPMST",
             .columns = {{.name = "EXPNO", .type = "varchar(15)"},
                         {.name = "EXPNAME", .type = "varchar(40)"},
                         {.name = "EXPDURATION", .type = "varchar(20)"},
                         {.name = "EXPCONTROLNO", .type = "varchar(10)"},
                         {.name = "EXPNARRATION", .type = "varchar(40)"},
                         {.name = "EXPSTAX", .type = "varchar(1)"},
                         {.name = "EXPAMT", .type = "numeric(15,2)"},
                         {.name = "EXP_TYPE", .type = "varchar(100)"}},
             .indexes = {{.name = "EXPMST_IDX", .columns = {"EXPNO"}, .unique = true}},
             .family = "parameters"});

    // ROW_ID stands in for the row identity the schedule grid deletes by.
    c.table({.name = "EXPENSES_SCHEDULE",
             .columns = {{.name = "CLIENTCD", .type = "varchar(10)"},
                         {.name = "EXPNO", .type = "numeric(3)"},
                         {.name = "EXPTYPE", .type = "varchar(15)"},
                         {.name = "DATEFROM", .type = "date"},
                         {.name = "DATETO", .type = "date"},
                         {.name = "CHARGES", .type = "numeric(15,3)"},
                         {.name = "STAXFLAG", .type = "varchar(1)"},
                         {.name = "ROW_ID", .type = "bigint", .identity = true}},
             .indexes = {{.name = "EXPENSES_SCHEDULE_IDX", .columns = {"CLIENTCD"}}},
             .family = "parameters"});
}

}  // namespace tarvex::schema
