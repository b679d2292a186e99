/*
 * Shows and saves the Parameters window for one exchange. ShowPara reads the exchange's PARA-side
 * and PARAMETERS-side rows, each column once, into box texts keyed by control name, and keeps each
 * row's ctid and xmin as a stamp. SaveParameters first runs the checks that span several boxes and
 * every date check, then updates both rows in one transaction. Each UPDATE matches on the stamp
 * that was shown, so a row changed elsewhere since then rolls back the whole save. The Check*
 * routines are the checks for a single box, run when the operator leaves it.
 */
#include "masters/params/parameters.h"

#include "common/db/primitives.h"
#include "common/forms/form_helpers.h"
#include "common/lookups/master_lookups.h"
#include "db/connection.h"
#include "masters/params/param_support.h"

#include <cstdlib>
#include <fmt/format.h>
#include <set>
#include <vector>

namespace tarvex::masters::params {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_date_box(const ParamField& f) { return f.box == Box::DatePicker || f.box == Box::DateText; }

// The fields of one row, each column once (VOUCHERFLAG stands in two boxes).
std::vector<const ParamField*> row_columns(Home home) {
    std::vector<const ParamField*> out;
    std::set<std::string> seen;
    // The set keeps the first entry of each column, so VOUCHERFLAG is read once, through
    // VoucherFlag. Select-list positions follow the order of this vector.
    for (const auto& f : param_fields())
        if (f.home == home && seen.insert(f.column).second) out.push_back(&f);
    return out;
}

std::string select_expression(const ParamField& f) {
    std::string col = db::quote_ident(lower(f.column));
    // Dates come back as dd-mm-yyyy text, the same form the date boxes are checked in.
    if (is_date_box(f)) return "to_char(" + col + ", 'DD-MM-YYYY')";
    // trim_scale drops trailing zeros, so a numeric(14,2) value of 12.50 shows as "12.5".
    if (std::string_view(f.type).starts_with("numeric")) return "trim_scale(" + col + ")::text";
    return col;
}

void show_row(Session& s, Home home, std::string_view exchange, ShownParameters& out, RowStamp& stamp) {
    auto cols = row_columns(home);
    std::string sql = "SELECT ctid::text, xmin::text";
    for (auto* f : cols) sql += ", " + select_expression(*f);
    // COALESCE lets a row with a null exchange count as NFO. LIMIT 1 takes a single row if the
    // exchange has several.
    sql += fmt::format(" FROM {} WHERE COALESCE(exchange,'NFO') = $1 LIMIT 1", s.table(home_table(home, exchange)));
    auto result = s.db().exec(sql, {exchange});
    auto row = result.optional_row();
    // Reset first, so a missing row leaves found false; SaveParameters refuses to save in that
    // case.
    stamp = RowStamp{};
    if (row) stamp = {true, (*row)[0].text(), (*row)[1].text()};
    for (const auto& f : param_fields()) {
        if (f.home != home) continue;
        size_t i = 0;
        while (i < cols.size() && std::string_view(cols[i]->column) != f.column) ++i;
        if (!row) {
            // No row for the exchange: empty boxes, pickers keep their date.
            out.boxes[f.control] = f.box == Box::DatePicker ? std::nullopt : std::optional<std::string>("");
            continue;
        }
        auto field = (*row)[int(i) + 2];
        if (!field.is_null()) out.boxes[f.control] = field.text();
        else if (f.null_shows) out.boxes[f.control] = std::string(f.null_shows);
        else out.boxes[f.control] = std::nullopt;
    }
}

// The value a box stores by its rule. Dates are checked before this is used.
db::Param stored_value(const ParamField& f, std::string text) {
    if (is_date_box(f)) ValidateDateText(text);
    switch (f.save) {
    case Save::TextNull:
    case Save::TextAsIs:
    case Save::ChoiceAsIs: return text;
    case Save::TextZero: return text.empty() ? std::string("0") : text;
    case Save::TextTwo: return text.empty() ? std::string("2") : text;
    case Save::ChoiceN: return text.empty() ? std::string("N") : text;
    case Save::ChoiceY: return text.empty() ? std::string("Y") : text;
    // An empty text stores a default-constructed Param. Any other text goes through ParseDate.
    case Save::DateNull: return text.empty() ? db::Param() : db::Param(ParseDate(text));
    case Save::DateToday:
    case Save::Picker: return ParseDate(text);  // an empty text gives today
    // "12.5%" stores 12.5, "abc" stores 0, and a blank text stores no number; NumberZero turns
    // that last case into 0.
    case Save::NumberNull: return leading_number(text);
    case Save::NumberZero: return leading_number(text).value_or(0.0);
    case Save::None: break;
    }
    // write_row skips Save::None entries, so it never reaches this case.
    return {};
}

bool is_number(std::string_view text) {
    std::string t(text);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    size_t start = t.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    const char* b = t.c_str() + start;
    char* end = nullptr;
    std::strtod(b, &end);
    // The whole trimmed text must parse: "12.5" passes, while "12.5%" and a text of only blanks
    // fail.
    return end != b && *end == '\0';
}

// Writes one row; false when it is no longer the row that was shown.
bool write_row(Session& s, Home home, const ParametersInput& in, const RowStamp& shown, RowStamp& now) {
    std::string sets;
    std::vector<db::Param> params;
    for (const auto& f : param_fields()) {
        if (f.home != home || f.save == Save::None) continue;
        // Parameters are numbered from $1 in table order, one per saved column.
        params.push_back(stored_value(f, in.text(f.control)));
        if (!sets.empty()) sets += ", ";
        sets += fmt::format("{} = ${}", db::quote_ident(lower(f.column)), params.size());
    }
    // ctid and xmin go last, at positions size-1 and size.
    params.push_back(shown.ctid);
    params.push_back(shown.xmin);
    std::string sql = fmt::format(
        "UPDATE {} SET {} WHERE ctid = ${}::tid AND xmin = ${}::xid RETURNING ctid::text, xmin::text",
        s.table(home_table(home, in.exchange)), sets, params.size() - 1, params.size());
    auto r = s.db().exec(sql, params);
    // No returned row means the row's ctid or xmin no longer match the shown ones, because it was
    // updated or moved since it was shown.
    if (r.empty()) return false;
    // The new stamp lets a later save match the row just written.
    now = {true, r[0][0].text(), r[0][1].text()};
    return true;
}

}  // namespace

std::string ParametersInput::text(std::string_view control) const {
    auto it = boxes.find(std::string(control));
    return it == boxes.end() ? std::string() : it->second;
}

ShownParameters ShowPara(Session& s, std::string_view exchange) {
    ShownParameters out;
    out.exchange = std::string(exchange);
    show_row(s, Home::Para, exchange, out, out.para);
    show_row(s, Home::Parameters, exchange, out, out.parameters);
    return out;
}

SaveOutcome SaveParameters(Session& s, const ParametersInput& in, const ShownParameters& shown, Prompter& p) {
    SaveOutcome out;
    auto refuse = [&](std::string_view msg, const char* focus) {
        p.validate(msg);
        out.focus = focus;
        return out;
    };
    // Text26 is the STT On Bill Applied Date and Text28 the STT Control Account; the date needs
    // the account.
    if (!in.text("Text26").empty() && in.text("Text28").empty())
        return refuse("STT Control A/c Can't Be Blank When STT applied on Bill", "Text28");
    if (!in.text("Text28").empty() && !PartyExists(s, in.text("Text28"))) return refuse("Invalid Code!", "Text28");
    if (!in.text("Text30").empty() && !is_number(in.text("Text30"))) return refuse("Invalid G.E. Margin % ", "Text30");
    if (!in.text("Text33").empty() && !PartyExists(s, in.text("Text33"))) return refuse("Invalid Code!", "Text33");
    // Every date is checked before anything is written.
    for (const auto& f : param_fields()) {
        if (!is_date_box(f) || f.save == Save::None) continue;
        std::string t = in.text(f.control);
        // A picker is always checked, even when empty; a date text box is checked only when
        // something is typed.
        if ((f.box == Box::DatePicker || !t.empty()) && !ValidateDateText(t)) return refuse("Invalid Date", f.control);
    }
    // Keeps one exchange's boxes from being written over another exchange's rows.
    if (in.exchange != shown.exchange)
        throw std::runtime_error("the parameters shown are not those of exchange " + in.exchange);
    // Both rows must already exist, because the save only updates and never inserts.
    for (auto [stamp, home] : {std::pair{&shown.para, Home::Para}, std::pair{&shown.parameters, Home::Parameters}}) {
        if (!stamp->found) {
            p.error(fmt::format("Exchange {} has no row in {}; nothing was saved.", in.exchange,
                                home_table(home, in.exchange)));
            return out;
        }
    }

    // Both UPDATEs share this transaction, so either both rows change or neither does.
    db::Transaction tx(s.db());
    if (!write_row(s, Home::Para, in, shown.para, out.para) ||
        !write_row(s, Home::Parameters, in, shown.parameters, out.parameters)) {
        tx.rollback();
        p.error(fmt::format("The parameters of {} were changed on another workstation after they were shown "
                            "here. Nothing was saved: choose the exchange again to see them, then repeat "
                            "your changes.",
                            in.exchange));
        return out;
    }
    tx.commit();
    out.saved = true;
    // Passes the saved STTCALIMP choice (Combo13) back to the caller.
    out.ExchSttCalImp = in.text("Combo13");
    p.message("Parameters Updated Successfully");
    return out;
}

bool CheckPartyBox(Session& s, const ParamField& f, std::string& text, Prompter& p) {
    if (text.empty()) return true;
    // Upper-cases the caller's text in place, so the box keeps the upper-cased code.
    if (f.check == Check::PartyUpper) text = upper(text);
    if (PartyExists(s, text)) return true;
    p.validate("Invalid Client Code!");
    return false;
}

bool CheckPostingInterval(std::string_view mtm_days, std::string_view penalty_days, Prompter& p) {
    // For example, "1" with "3" passes, while "2" with "2" is refused.
    if ((mtm_days == "0" || mtm_days == "1") && (penalty_days == "2" || penalty_days == "3")) return true;
    p.validate("Invalid Posting Interval!");
    return false;
}

bool CheckDateBox(std::string& text, Prompter& p) {
    if (ValidateDateText(text)) return true;
    p.validate("Invalid Date");
    return false;
}

}  // namespace tarvex::masters::params
