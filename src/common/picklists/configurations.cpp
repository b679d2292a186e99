// The twenty pick lists. Client accounts are those whose account group begins
// with "Sun" (Sundry Debtors/Creditors), compared case-sensitively; every
// other account is a control or ledger account. Lists that read a fixed
// schema elsewhere read the schemas given in SegmentSchemas.
#include "common/picklists/configurations.h"

#include "common/firm_variants.h"

#include <fmt/format.h>

#include <stdexcept>

namespace tarvex::picklists {

namespace {

using Kind = InputControl::Kind;

// Written so that the planner can estimate them from the column statistics.
constexpr const char* kClientAccount = "GROUPCODE LIKE 'Sun%'";
// IS NULL is needed because NOT LIKE on a null group gives null, which would drop accounts that
// have no group.
constexpr const char* kOtherAccount = "GROUPCODE IS NULL OR GROUPCODE NOT LIKE 'Sun%'";
// The narrow empty column some lists choose from.
constexpr const char* kPickColumn = " ";

// Not null and not empty.
std::string filled(std::string_view col) { return fmt::format("{} <> ''", col); }
// The date comes back as dd-mm-yyyy text, so the grid and the results hand on text and not a date
// value.
std::string dmy(std::string_view col) { return fmt::format("to_char({}, 'DD-MM-YYYY')", col); }

// Captures the name by value so the source outlives the argument. The table is resolved through
// the session each time the source is built, and the segment schemas are ignored.
auto owner_table(std::string name) {
    return [name](const Session& s, const SegmentSchemas&) { return s.table(name); };
}

// With no head-office schema this is the session's own table; otherwise the name is qualified with
// that schema. registered_segment_schemas never sets head_office.
auto head_office_table(std::string name) {
    return [name](const Session& s, const SegmentSchemas& seg) {
        return seg.head_office.empty() ? s.table(name) : db::qualify(seg.head_office, name);
    };
}

// A filter that adds `column = value` when the input is not empty.
Filter equals_when_given(std::string input, std::string column) {
    // An empty input gives an empty Clause, so the list is not narrowed. A given value goes into
    // the condition as the text bind returns for it, not as the raw input.
    return {.input = input, .clause = [column](const std::string& v, Binder& bind) {
                return v.empty() ? Clause{} : Clause{.where = fmt::format("{} = {}", column, bind(v))};
            }};
}

// The Name option compares upper(PAR_NAME), so text that the client lists upper-case while typing
// matches names however they are stored.
std::vector<SearchOption> client_search_options() {
    return {{"Code", "PAR_CODE", "PAR_CODE"},
            {"Name", "upper(PAR_NAME)", "upper(PAR_NAME)"},
            {"GroupClient", "GROUPCLIENT", "GROUPCLIENT"},
            {"Group", "GROUPLEVEL1", "GROUPLEVEL1"},
            {"ShortName", "SHORTNM", "SHORTNM"},
            {"DPID", "DPACCOUNTNO", "DPACCOUNTNO"},
            {"PanNo", "ITAXNO", "ITAXNO"}};
}

// The leading empty item lets "no branch" be chosen; equals_when_given then adds no BRANCHIND
// condition. The remaining items are the non-empty BRANCHMST codes in code order, fetched with no
// bound values.
InputControl branch_combo() {
    return {.kind = Kind::Combo,
            .input = "Branch",
            .label = "Branch",
            .object_name = "Combo2",
            .items = {""},
            .items_query = [](const Session& s) {
                return BoundQuery{fmt::format("SELECT CODE FROM {} WHERE {} ORDER BY CODE", s.table("BRANCHMST"),
                                              filled("CODE")),
                                  {}};
            },
            .editable = true,
            .upper_typing = true};
}

// The search boxes, "Search On", "Branch" and the account-kind option pair
// that the client lists share; `client_choice` is the option that lists
// client accounts, every other value lists the others.
void client_list_common(PickListConfig& c, const std::vector<std::string>& kinds, const std::string& client_choice) {
    c.search = client_search_options();
    // Index 1 of client_search_options, so "Name" is the search offered first.
    c.default_search = 1;
    c.search_on_label = "Search On";
    c.search_on_object = "Combo1";
    c.upper_typing = true;
    // The Kind filter always adds a condition. In clienthelp, "Clients" gives kClientAccount and
    // "Control A/c" gives kOtherAccount. Any other value, including an empty one, also falls to
    // kOtherAccount.
    c.filters = {equals_when_given("Branch", "BRANCHIND"),
                 {.input = "Kind", .clause = [client_choice](const std::string& v, Binder&) {
                      return Clause{.where = v == client_choice ? kClientAccount : kOtherAccount};
                  }}};
    // The option pair starts on kinds.front(), which is the client choice in both callers, so
    // client accounts are listed until the user switches.
    c.controls = {branch_combo(),
                  {.kind = Kind::Options, .input = "Kind", .object_name = "Frame1", .items = kinds,
                   .initial = kinds.front()}};
    // Each pair is a result name and the column it is taken from; bank_ac_help's Code box reads
    // the "client" result named here.
    c.results = {{"client", "PAR_CODE"}, {"v_name", "PAR_NAME"}};
    c.key = "PAR_CODE";
    c.count_label = "Label4";
}

PickListConfig clienthelp() {
    PickListConfig c;
    c.window = "clienthelp";
    c.caption = "Client Help";
    c.source = owner_table("PARTYMST");
    c.columns = {{"PAR_CODE", "PAR_CODE", "Client A/c Code", 1000},
                 {"PAR_NAME", "PAR_NAME", "Client A/c Description ", 2800},
                 {"GROUPCLIENT", "GROUPCLIENT", "Group", 800},
                 {"BRANCHIND", "BRANCHIND", "Branch", 1000},
                 {"GROUPLEVEL1", "GROUPLEVEL1", "Under Group", 2500},
                 {"DPID", "concat(DPCODE, '-', DPACCOUNTNO)", "DP ID", 2100},
                 {"SHORTNM", "SHORTNM", "Short Name", 0}};
    // Non-empty codes only, and only accounts whose MEMBER is null, empty or 'N'.
    c.where = {filled("PAR_CODE"), "MEMBER IS NULL OR MEMBER IN ('', 'N')"};
    client_list_common(c, {"Clients", "Control A/c"}, "Clients");
    // Stores the function itself, so the 50 or 5000 limit is decided per session from the company
    // name.
    c.row_limit = client_list_limit;
    return c;
}

// Starts from a full copy of clienthelp. Columns 0, 1 and 5 are PAR_CODE, PAR_NAME and DPID. The
// second client_list_common call replaces the filters and controls, so Kind is compared against
// "Sundry DR/CR".
PickListConfig client_help_new() {
    PickListConfig c = clienthelp();
    c.window = "ClientHelpNew";
    c.columns[0].header = "A/c Code";
    c.columns[1].header = "A/c Description";
    c.columns[5].header = "DP DETAIL";
    client_list_common(c, {"Sundry DR/CR", "Others"}, "Sundry DR/CR");
    // A fixed 50 rows, whatever the firm.
    c.row_limit = [](const Session&) { return 50; };
    return c;
}

// Keeps clienthelp's search options, filters, controls, results and row limit, so the union below
// must supply every column they name: BRANCHIND, GROUPCODE, GROUPLEVEL1, SHORTNM, DPACCOUNTNO and
// ITAXNO.
PickListConfig frm_clearing_help() {
    PickListConfig c = clienthelp();
    c.window = "FrmClearingHelp";
    c.caption = "FrmClearingHelp";
    // This segment's accounts, then those of the commodity and currency
    // segments where their databases are registered; duplicates are kept.
    c.source = [](const Session& s, const SegmentSchemas& seg) {
        // The two placeholders take the DP account and short-name expressions, because the
        // commodity and currency masters supply typed NULLs there; the casts keep the UNION ALL
        // column types in step.
        constexpr const char* cols =
            "PAR_CODE, PAR_NAME, GROUPCLIENT, BRANCHIND, GROUPLEVEL1, {} AS DPACCOUNTNO, {} AS SHORTNM, ITAXNO, "
            "GROUPCODE";
        auto part = [&](std::string_view dp, std::string_view shortnm, const std::string& table) {
            return fmt::format("SELECT {} FROM {} WHERE PAR_CODE IS NOT NULL", fmt::format(fmt::runtime(cols), dp, shortnm),
                               table);
        };
        std::string sql = part("DPACCOUNTNO", "SHORTNM", s.table("PARTYMST"));
        if (!seg.commodity.empty())
            sql += " UNION ALL " + part("NULL::varchar", "SHORTNM", db::qualify(seg.commodity, "PARTYMST"));
        if (!seg.currency.empty())
            sql += " UNION ALL " + part("NULL::varchar", "NULL::varchar", db::qualify(seg.currency, "CUPARTYMST"));
        // Parenthesised so the union can stand where the other lists give a table name.
        return "(" + sql + ")";
    };
    // The union selects no DPCODE, so the DP column becomes an empty constant instead of
    // clienthelp's concat.
    c.columns[5] = {"DPID", "''", "DP ID", 2100};
    c.columns.push_back({"ITAXNO", "ITAXNO", "ITAXNO", 0});
    c.columns.push_back({"GROUPCODE", "GROUPCODE", "GROUPCODE", 0});
    // Replaces clienthelp's MEMBER condition, which the union has no column for.
    c.where = {filled("PAR_CODE")};
    c.keep_rows_on_error = true;
    c.uses_segments = true;
    return c;
}

// Lists every account with no account-kind filter. The sort combo, not a search choice, decides
// the order.
PickListConfig frm_account_code_help() {
    PickListConfig c;
    c.window = "FrmAccountCodeHelp";
    c.caption = "Account Code Help";
    c.source = owner_table("PARTYMST");
    c.columns = {{"PAR_NAME", "PAR_NAME", "A/c Discription", 2000},
                 {"PAR_CODE", "PAR_CODE", "A/c Code", 700},
                 {"GROUPCLIENT", "GROUPCLIENT", "A/c Group", 700},
                 {"SHORTNM", "SHORTNM", "Short Name", 2000},
                 {"GROUPCODE", "GROUPCODE", "Under Group", 1000},
                 {"DPID", "concat(DPCODE, '-', DPACCOUNTNO)", "DPID", 1000}};
    c.search = {{"Name", "PAR_NAME", ""}};
    c.search_object = "TxtSearch";
    // Static so the captureless filter lambda below can refer to it; the same table also supplies
    // the combo's items.
    static const std::vector<std::pair<std::string, std::string>> sorts = {{"Code Wise", "PAR_CODE"},
                                                                            {"Name Wise", "PAR_NAME"},
                                                                            {"Group Wise", "GROUPCLIENT"},
                                                                            {"GroupCode Wise", "GROUPCODE"},
                                                                            {"ShortName Wise", "SHORTNM"}};
    // Only sets the order. A label not found in sorts, including an empty one, falls back to
    // PAR_CODE.
    c.filters = {{.input = "Short On", .clause = [](const std::string& v, Binder&) {
                      for (const auto& [label, col] : sorts)
                          if (label == v) return Clause{.order = col};
                      return Clause{.order = "PAR_CODE"};
                  }}};
    // Builds the combo items from sorts so the labels shown and the labels the filter recognises
    // cannot drift apart. The combo starts on "Code Wise".
    std::vector<std::string> labels;
    for (const auto& s : sorts) labels.push_back(s.first);
    c.controls = {{.kind = Kind::Combo, .input = "Short On", .label = "Short On", .object_name = "CmbShortOn",
                   .items = labels, .initial = labels.front()}};
    c.results = {{"clientid", "PAR_CODE"}, {"clientname", "PAR_NAME"}};
    c.key = "PAR_CODE";
    c.exit_button = false;
    return c;
}

PickListConfig otherachelp() {
    PickListConfig c;
    c.window = "Otherachelp";
    c.caption = "Other Account Help";
    c.source = owner_table("PARTYMST");
    c.columns = {{"PAR_CODE", "PAR_CODE", "A/c Code", 1000},
                 {"PAR_NAME", "PAR_NAME", "A/c Des.", 4000},
                 {"GROUPLEVEL1", "GROUPLEVEL1", "Group Head", 2500}};
    // COALESCE treats null and empty alike: no category, an account type and no DP code.
    c.where = {"COALESCE(CATG, '') = ''", filled("ACCOUNT_TYPE"), "COALESCE(DPCODE, '') = ''"};
    c.search = {{"Name", "PAR_NAME", "PAR_NAME"}};
    c.search_label = "A/c Search";
    c.upper_typing = true;
    c.filters = {{.input = "Groups",
                  .clause = [](const std::string& v, Binder& bind) {
                      // When a group is chosen, the clause narrows to that group and also asks for
                      // PAR_CODE order; an empty choice adds nothing, leaving the list's own
                      // PAR_NAME order.
                      return v.empty() ? Clause{}
                                       : Clause{.where = "GROUPLEVEL1 = " + bind(v), .order = "PAR_CODE"};
                  },
                  .ignored_while_searching = true}};
    c.controls = {{.kind = Kind::Combo, .input = "Groups", .label = "Groups", .object_name = "Combo1",
                   .items = {""}, .items_query = [](const Session& s) {
                       // The items are GROUPMAST descriptions, and a chosen one is compared with
                       // PARTYMST's GROUPLEVEL1. The leading empty item means all groups.
                       return BoundQuery{fmt::format("SELECT DISTINCT GROUPDES FROM {} WHERE {} ORDER BY GROUPDES",
                                                     s.table("GROUPMAST"), filled("GROUPDES")),
                                         {}};
                   }}};
    c.results = {{"ACCODE", "PAR_CODE"}, {"ACDES", "PAR_NAME"}};
    c.order = "PAR_NAME";
    c.key = "PAR_CODE";
    c.exit_button = false;
    return c;
}

PickListConfig groupclntmsthelp() {
    PickListConfig c;
    c.window = "groupclntmsthelp";
    c.caption = "Group Client Help";
    c.source = owner_table("GROUPCLNTMST");
    c.columns = {{"GROUPCODE", "GROUPCODE", "Group code", 1000}, {"GROUPNM", "GROUPNM", "Group Name", 2500}};
    c.search = {{"Name", "GROUPNM", ""}};
    c.upper_typing = true;
    c.results = {{"v_groupcd", "GROUPCODE"}, {"v_groupnm", "GROUPNM"}};
    c.key = "GROUPCODE";
    c.narrow_in_memory = true;
    return c;
}

PickListConfig bank_ac_help() {
    PickListConfig c;
    c.window = "BankAcHelp";
    c.caption = "Bank Detail Help";
    // LEFT JOIN keeps bank rows whose CLIENTCODE has no PARTYMST row; their PAR_NAME is null.
    c.source = [](const Session& s, const SegmentSchemas&) {
        return fmt::format(
            "(SELECT b.BANKACNO, b.BANKNAME, b.CLIENTCODE, p.PAR_NAME FROM {} b LEFT JOIN {} p ON p.PAR_CODE = "
            "b.CLIENTCODE)",
            s.table("BANKDETAILS"), s.table("PARTYMST"));
    };
    c.columns = {{"BANKACNO", "BANKACNO", "A/c No", 0},
                 {"BANKNAME", "BANKNAME", "Bank Name", 2000},
                 {"CLIENTCODE", "CLIENTCODE", "Client", 0},
                 {"PAR_NAME", "PAR_NAME", "Name", 2500}};
    c.search = {{"A/c No", "BANKACNO", ""}};
    c.search_label = "A/C No.";
    c.filters = {equals_when_given("Code", "CLIENTCODE")};
    // The Code box can open clienthelp and take its "client" result, which feeds the CLIENTCODE
    // filter above.
    c.controls = {{.kind = Kind::Text, .input = "Code", .label = "Code", .object_name = "Text2",
                   .pick_window = "clienthelp", .pick_result = "client"}};
    c.inputs = {"Code"};
    c.results = {{"v_BkAcno", "BANKACNO"}, {"V_BkClient", "CLIENTCODE"}};
    c.key = "CLIENTCODE, BANKACNO";
    return c;
}

PickListConfig dpclienthelp() {
    PickListConfig c;
    c.window = "dpclienthelp";
    c.caption = "DP Client Help";
    c.source = owner_table("DPMASTER");
    c.columns = {{"DPCODE", "DPCODE", "DP ID", 1500}, {"DPNAME", "DPNAME", "DP Name", 3000}};
    c.search = {{"DP Name", "DPNAME", ""}};
    c.search_label = "DP Name";
    c.upper_typing = true;
    c.results = {{"V_Code", "DPCODE"}, {"v_name", "DPNAME"}};
    c.enter_chooses = false;
    c.key = "DPCODE";
    c.narrow_in_memory = true;
    return c;
}

PickListConfig brhelp() {
    PickListConfig c;
    c.window = "BRHELP";
    c.caption = "Branch List";
    c.source = owner_table("BRANCHMST");
    // A constant empty column that is only there to be clicked; choose_column names it as the
    // column that picks a row.
    c.columns = {{kPickColumn, "''", kPickColumn, 300},
                 {"CODE", "CODE", "CODE", 3500},
                 {"NAME", "NAME", "NAME", 0},
                 {"ACTIVE", "ACTIVE", "ACTIVE", 0}};
    c.search = {{"Name", "NAME", ""}};
    c.upper_typing = true;
    c.results = {{"v_brcode", "CODE"}};
    c.choose_column = kPickColumn;
    c.key = "CODE";
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

PickListConfig useridhelp() {
    PickListConfig c;
    c.window = "useridhelp";
    c.caption = "Branch UserId List";
    c.source = owner_table("FOBRANCHFILE");
    c.columns = {{"BRANCHCODE", "BRANCHCODE", "UserId", 0},
                 {"CLIENTID", "CLIENTID", "A/c Code", 0},
                 {"RECORDTYPE", "RECORDTYPE", "Type", 0},
                 {"PROCLIENT", "PROCLIENT", "ProClient", 0}};
    c.search = {{"User ID", "BRANCHCODE", ""}};
    c.search_label = "User ID";
    // Empty v_type lists the mapping rows, whose record type is empty.
    c.filters = {{.input = "v_type", .clause = [](const std::string& v, Binder& bind) {
                      // The ::varchar cast gives the bound value a type inside COALESCE. Both
                      // sides map null to empty, so a null record type matches an empty v_type.
                      return Clause{.where = "COALESCE(RECORDTYPE, '') = COALESCE(" + bind(v) + "::varchar, '')"};
                  }}};
    c.inputs = {"v_type"};
    c.order = "BRANCHCODE";
    c.key = "CLIENTID, EXCHANGE";
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

// BrokReport looks up this list's column names through its kLayout table; renaming one of them
// makes that report raise std::logic_error.
PickListConfig brokhelp() {
    PickListConfig c;
    c.window = "BrokHelp";
    c.caption = "Brokerage List";
    c.source = owner_table("FOBROKSLAB");
    c.columns = {{kPickColumn, "''", kPickColumn, 200},
                 {"Client", "SLB_CLIENTCD", "Client", 0},
                 {"DateFrom", dmy("SLBFROM"), "DateFrom", 1500},
                 {"DateTo", dmy("SLBTO"), "DateTo", 1500},
                 {"BrokType", "SLB_BROKTYPE", "BrokType", 0},
                 {"symbol", "SLB_CONTRACT", "symbol", 0},
                 {"Fixed", "FIXEDBROK", "Fixed", 0},
                 {"Minimum", "FIXMIN", "Minimum", 0},
                 {"Expiry", "OPTIONEXPIRY", "Expiry", 0}};
    // IS DISTINCT FROM drops only the "ZZZZZZ" default slabs and keeps rows with a null client
    // code, which <> would drop.
    c.where = {"SLB_CLIENTCD IS DISTINCT FROM 'ZZZZZZ'"};
    c.search = {{"Client", "SLB_CLIENTCD", ""}};
    c.search_label = "Client";
    // The search box can open clienthelp and search with its "client" result.
    c.search_pick_window = "clienthelp";
    c.search_pick_result = "client";
    // Results name the list column "Client", not the SLB_CLIENTCD expression behind it.
    c.results = {{"v_client", "Client"}};
    c.choose_column = kPickColumn;
    c.key = "SLB_CLIENTCD, SLBFROM, SLB_CONTRACT, SLB_BROKTYPE, SLBTO";
    return c;
}

PickListConfig subbranchhelp() {
    PickListConfig c;
    c.window = "subbranchhelp";
    c.caption = "Sub Branch Help ";
    c.source = owner_table("BRANCHMST_SUB");
    c.columns = {{"SUBCODE", "SUBCODE", "Code", 1000}, {"SUBNAME", "SUBNAME", "Name", 3000}};
    c.where = {filled("SUBCODE")};
    c.search = {{"Sub Branch Name", "SUBNAME", ""}};
    c.search_label = "Sub Branch Name";
    // An empty BRANCH lists the sub-branches of every main branch.
    c.filters = {equals_when_given("BRANCH", "MAINCODE")};
    c.inputs = {"BRANCH"};
    c.results = {{"SUBbranch", "SUBCODE"}};
    c.order = "SUBNAME";
    c.key = "SUBCODE";
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

PickListConfig branchhelp() {
    PickListConfig c;
    c.window = "branchhelp";
    c.caption = "Branch Help ";
    c.source = owner_table("BRANCHMST");
    c.columns = {{"CODE", "CODE", "Code", 1000},
                 {"NAME", "NAME", "Name", 3000},
                 {"ACTIVE", "ACTIVE", "Active", 800},
                 {"CONTRACTFLAG_EXP", "CONTRACTFLAG_EXP", "Cont. Flag", 800}};
    // The box is labelled with the name but narrows by branch code.
    c.search = {{"Code", "CODE", ""}};
    c.search_label = "Branch Name";
    c.results = {{"BRANCH", "CODE"}};
    c.order = "NAME";
    c.key = "CODE";
    c.narrow_in_memory = true;
    return c;
}

PickListConfig frmscriphelp() {
    PickListConfig c;
    c.window = "frmscriphelp";
    c.caption = "Scrip Help";
    c.source = owner_table("SHAREMST");
    c.columns = {{"Scrip Name", "SH_NAME", "Scrip Name", 2000},
                 {"Scrip Code", "SH_CODE", "Scrip Code", 900},
                 {"Symbol", "SH_SYMBOL", "Symbol", 1400},
                 {"Series", "SH_SERIES", "Series", 500},
                 {"ISINCODE", "ISINCODE", "ISINCODE", 1500},
                 {"NODFROM", dmy("SH_NODFROM"), "NODFROM", 1200},
                 {"NODTO", dmy("SH_NODTO"), "NODTO", 1200},
                 {"settno", "SH_SETTNO", "settno", 0}};
    c.where = {filled("SH_CODE")};
    // Three search choices, offered as options rather than a combo, because search_on_kind is set
    // just below.
    c.search = {{"Scrip Name", "SH_NAME", ""}, {"ISIN Code", "ISINCODE", ""}, {"Symbol", "SH_SYMBOL", ""}};
    c.search_on_kind = Kind::Options;
    c.search_on_object = "Frame1";
    c.search_on_refills = true;
    c.upper_typing = true;
    // The Symbol column is handed back under two result names, Scrip and V_Symbol.
    c.results = {{"V_ShName", "Scrip Name"}, {"s_code", "Scrip Code"}, {"Scrip", "Symbol"},
                 {"V_Symbol", "Symbol"},     {"V_Series", "Series"},    {"v_ISIN", "ISINCODE"}};
    c.order = "SH_NAME";
    c.key = "SH_CODE";
    return c;
}

PickListConfig state_help() {
    PickListConfig c;
    c.window = "StateHelp";
    c.caption = "State Help";
    c.source = owner_table("STATEMST");
    c.columns = {{"CODE", "CODE", "State Code", 0}, {"NAME", "NAME", "State Name", 0}};
    c.where = {filled("CODE")};
    c.search = {{"Name", "NAME", ""}};
    c.search_label = "Name";
    c.upper_search = true;
    // Result names map to the State Code and State Name columns; clicking CODE picks the row, as
    // choose_column is set to CODE.
    c.results = {{"V_StateCode", "CODE"}, {"V_StateName", "NAME"}};
    c.choose_column = "CODE";
    c.key = "CODE";
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

PickListConfig bank_master_help() {
    PickListConfig c;
    c.window = "BankMasterHelp";
    c.caption = "Bank Master Help";
    c.source = owner_table("BANKMASTER");
    c.columns = {{"BANKCODE", "BANKCODE", "Code", 0}, {"BANKNAME", "BANKNAME", "Name", 0}, {"MICR", "MICR", "Micr No.", 0}};
    c.search = {{"Bank Name", "BANKNAME", ""}, {"Micr No", "MICR", ""}};
    c.default_search = 1;
    c.search_on_kind = Kind::Options;
    c.search_on_object = "Frame1";
    c.results = {{"V_BANKCODE", "BANKCODE"}, {"V_BANKNAME", "BANKNAME"}, {"V_MICR", "MICR"}};
    c.choose_column = "BANKCODE";
    c.exit_caption = "Exit(Esc)";
    c.key = "BANKCODE";
    c.narrow_in_memory = true;
    return c;
}

PickListConfig frm_cycle_help() {
    PickListConfig c;
    c.window = "FrmCycleHelp";
    c.caption = "Interest Cycle Help";
    // The cycles are read from the head-office schema when one is set, through head_office_table.
    c.source = head_office_table("BRCYCLE");
    c.columns = {{"PERIODFROM", dmy("PERIODFROM"), "Period From", 1200},
                 {"PERIODTO", dmy("PERIODTO"), "Period To", 1200},
                 {"CYCLENO", "CYCLENO", "Cycle No", 1200}};
    // Highest cycle first; a cycle number that is no number sorts last
    // instead of failing the list.
    c.order = "CASE WHEN CYCLENO ~ '^\\s*[0-9]+(\\.[0-9]*)?\\s*$' THEN trim(CYCLENO)::numeric END DESC NULLS LAST";
    c.key = "CYCLENO, PERIODFROM";
    c.results = {{"V_Cyclefrom", "PERIODFROM"}, {"V_CycleTo", "PERIODTO"}, {"V_CycleNo", "CYCLENO"}};
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

PickListConfig franhelp() {
    PickListConfig c;
    c.window = "FranHELP";
    c.caption = "Business List";
    c.source = head_office_table("FRANMASTER");
    c.columns = {{kPickColumn, "''", kPickColumn, 300}, {"CODE", "CODE", "CODE", 1500}, {"NAME", "NAME", "NAME", 3500}};
    c.search = {{"Name", "NAME", ""}};
    c.upper_typing = true;
    c.results = {{"v_brcode", "CODE"}, {"v_name", "NAME"}};
    c.choose_column = kPickColumn;
    c.key = "CODE";
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

PickListConfig war_location() {
    PickListConfig c;
    c.window = "war_location";
    c.caption = "WareHouse Location";
    c.source = owner_table("CITYSTATE");
    // Unlike the other pick columns, this one has an empty header.
    c.columns = {{kPickColumn, "''", "", 200}, {"CITY", "CITY", "CITY", 1500}, {"STATE", "STATE", "STATE", 3500}};
    c.search = {{"City", "CITY", ""}, {"State", "STATE", ""}};
    c.default_search = 1;
    c.search_on_kind = Kind::Options;
    c.search_on_object = "Frame1";
    c.upper_typing = true;
    // v_code1 receives the pick column, which is always the empty constant.
    c.results = {{"v_code1", kPickColumn}, {"V_loc", "CITY"}, {"V_state", "STATE"}};
    c.order = "STATE";
    c.key = "CITY";
    c.exit_caption = "Exit";
    c.narrow_in_memory = true;
    return c;
}

PickListConfig frmsymbolhelp() {
    PickListConfig c;
    c.window = "frmsymbolhelp";
    c.caption = "Symbol Help";
    c.source = owner_table("CONTRACTS");
    c.columns = {{"SYMBOL", "SYMBOL", "SYMBOL", 1500}};
    // CONTRACTS repeats a symbol across contracts, so DISTINCT keeps one row per symbol.
    c.distinct = true;
    c.where = {filled("SYMBOL")};
    c.search = {{"Symbol", "SYMBOL", ""}};
    c.search_label = "Symbol";
    c.upper_typing = true;
    c.strip_apostrophes = true;
    c.results = {{"V_Symbol", "SYMBOL"}};
    c.key = "SYMBOL";
    c.narrow_in_memory = true;
    c.exit_button = false;
    return c;
}

}  // namespace

SegmentSchemas registered_segment_schemas(Session& s) {
    SegmentSchemas seg;
    // to_regclass returns NULL instead of failing when the registry table is absent, so the
    // lookups are skipped and both segments stay empty.
    if (s.db().exec("SELECT to_regclass('system.dbmast') IS NOT NULL").value<bool>()) {
        constexpr const char* sql =
            "SELECT LINKNAME FROM system.dbmast WHERE EXCHANGE = $1 AND SEP_DB = 'Y' ORDER BY LINKNAME NULLS LAST "
            "LIMIT 1";
        auto link = [&](const char* key) {
            auto r = s.db().exec(sql, {key});
            // No row gives "", which frm_clearing_help reads as "segment not registered" and
            // leaves out of its union.
            return r.empty() ? std::string() : r[0][0].text();
        };
        seg.commodity = link("COM");
        seg.currency = link("NCUR");
    }
    return seg;
}

int client_list_limit(const Session& s) {
    // The choice rests only on the company name's firm variant: 5000 rows with
    // ClientListLongLimit, otherwise 50.
    return FirmVariants(s.company.CompanyName).is(Variant::ClientListLongLimit) ? 5000 : 50;
}

const std::vector<PickListConfig>& all_pick_lists() {
    // Built once, on the first call; every reference handed out points into this static vector and
    // stays valid.
    static const std::vector<PickListConfig> lists = {
        clienthelp(),   client_help_new(), frm_clearing_help(), frm_account_code_help(), otherachelp(),
        groupclntmsthelp(), bank_ac_help(), dpclienthelp(),   brhelp(),       useridhelp(),
        brokhelp(),     subbranchhelp(),   branchhelp(),        frmscriphelp(),          state_help(),
        bank_master_help(), frm_cycle_help(), franhelp(),     war_location(), frmsymbolhelp()};
    return lists;
}

const PickListConfig& pick_list(std::string_view window) {
    // The main lists are searched before the contract lists, so a window name present in both
    // resolves to the main one.
    for (const auto& c : all_pick_lists())
        if (c.window == window) return c;
    // The contract lists are built on the first lookup that misses the main lists and are kept for
    // later calls.
    static const std::vector<PickListConfig> contract_lists = contract_pick_lists();
    for (const auto& c : contract_lists)
        if (c.window == window) return c;
    throw std::out_of_range(fmt::format("no pick list named {}", window));
}

}  // namespace tarvex::picklists
