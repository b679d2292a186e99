/*
 * Turns a query result, or rows a window built itself, into an ExportGrid of display texts under
 * the company header, then writes it as a spreadsheet. Column kinds travel beside the rows. They
 * decide the display text when the grid is filled, and the cell type and number format when it is
 * written. The ExportGrid row constants tie the two steps together, so the header layout here and
 * the merge, freeze and number tests of WriteExportGrid must change together.
 */
#include "common/output/grid_export.h"

#include "common/db/primitives.h"
#include "platform/xlsx.h"

#include <fmt/format.h>
#include <libpq-fe.h>

namespace tarvex {

namespace {

// Any type not listed, such as boolean or text, is exported as text.
ExportGrid::Kind kind_of(Oid type) {
    switch (type) {
    case 1082: case 1083: case 1114: case 1184:  // date, time, timestamp, timestamptz
        return ExportGrid::Kind::Date;
    case 20: case 21: case 23: case 700: case 701: case 1700:  // integers, floats, numeric
        return ExportGrid::Kind::Number;
    default:
        return ExportGrid::Kind::Text;
    }
}

std::string display(const db::Field& f, ExportGrid::Kind kind) {
    if (f.is_null()) return {};
    switch (kind) {
    case ExportGrid::Kind::Number:
        // Formatted through double, so 1234.5 shows as "1234.50".
        return fmt::format("{:.2f}", f.as<double>());
    case ExportGrid::Kind::Date:
        // Only the first ten characters, the yyyy-mm-dd part, are parsed, so timestamps lose their
        // time of day. Text that does not parse is shown as it came.
        if (auto d = db::parse_iso_date(f.view().substr(0, 10))) return format_date(*d);
        return f.text();
    default:
        return f.text();
    }
}

}  // namespace

ExportGrid FillExportGrid(Session& s, std::vector<std::string> names, std::vector<ExportGrid::Kind> kinds,
                          std::vector<std::vector<std::string>> records) {
    const auto& c = s.company;
    ExportGrid g;
    g.rows.reserve(records.size() + ExportGrid::kFirstRecordRow);
    g.rows.push_back({c.CompanyName});
    // The four address parts are always joined, so empty parts leave adjacent commas.
    g.rows.push_back({fmt::format("{},{},{},{}", c.CompanyAdd1, c.CompanyAdd2, c.CompanyAdd3, c.CompanyAdd4)});
    g.rows.push_back({"Comp.Off.Name - " + c.CompOffName});
    g.rows.push_back({"Comp.Off.No. - " + c.CompOffContNo});
    g.rows.push_back({"Comp.Off.Email - " + c.CompOffEmail});
    g.rows.push_back(std::move(names));
    g.rows.emplace_back();
    g.kinds = std::move(kinds);
    for (auto& r : records) g.rows.push_back(std::move(r));
    return g;
}

ExportGrid FillExportGrid(Session& s, const db::Result& result) {
    std::vector<std::string> names;
    std::vector<ExportGrid::Kind> kinds;
    for (int k = 0; k < result.columns(); ++k) {
        names.push_back(result.column_name(k));
        // PQftype gives the column's type OID, which kind_of maps to a kind.
        kinds.push_back(kind_of(PQftype(result.raw(), k)));
    }
    std::vector<std::vector<std::string>> records;
    records.reserve(size_t(result.size()));
    for (auto row : result) {
        std::vector<std::string> cells;
        cells.reserve(kinds.size());
        for (int k = 0; k < result.columns(); ++k) cells.push_back(display(row[k], kinds[size_t(k)]));
        records.push_back(std::move(cells));
    }
    return FillExportGrid(s, std::move(names), std::move(kinds), std::move(records));
}

void WriteExportGrid(const ExportGrid& grid, const std::filesystem::path& file) {
    platform::XlsxSheet sheet;
    for (auto k : grid.kinds) {
        platform::XlsxColumn col;
        if (k == ExportGrid::Kind::Number) col = {platform::XlsxColumn::Kind::Number, "0.00"};
        else if (k == ExportGrid::Kind::Date) col = {platform::XlsxColumn::Kind::Date, ""};
        sheet.columns.push_back(col);
    }
    for (int r = 0; r < ExportGrid::kHeaderRows; ++r) sheet.merged_rows.push_back(r);
    // Six frozen rows: the five header rows and the field-name row stay in view.
    sheet.frozen_rows = ExportGrid::kFieldNameRow + 1;
    for (size_t r = 0; r < grid.rows.size(); ++r) {
        std::vector<platform::XlsxCell> cells;
        for (size_t c = 0; c < grid.rows[r].size(); ++c) {
            const std::string& text = grid.rows[r][c];
            // Only record rows in a Number column become numeric cells. Header and field-name rows
            // stay text even there, and an empty number becomes a blank cell.
            bool number = int(r) >= ExportGrid::kFirstRecordRow && c < grid.kinds.size() &&
                          grid.kinds[c] == ExportGrid::Kind::Number && !text.empty();
            // std::stod raises std::invalid_argument on text that does not start with a number.
            if (number) cells.emplace_back(std::stod(text));
            else if (text.empty()) cells.emplace_back(std::monostate{});
            else cells.emplace_back(text);
        }
        sheet.rows.push_back(std::move(cells));
    }
    platform::write_xlsx(file, sheet);
}

std::filesystem::path ExportFilePath(Session& s, std::string_view report, std::string_view date_text) {
    std::string date;
    for (char ch : date_text)
        if (ch != '-') date += ch;
    std::string name = std::string(report) + date + ".xlsx";
    // The name is joined under program_folder, so a slash or ".." is refused.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw std::invalid_argument("An export file name may not name a folder: " + name);
    return s.program_folder / name;
}

void ExportGridToFile(const ExportGrid& grid, const std::filesystem::path& file, Prompter& p,
                      std::string_view message) {
    WriteExportGrid(grid, file);
    // The message follows a successful write only. An exception from the writer reaches the caller
    // with no message shown.
    p.message(std::string(message) + std::filesystem::absolute(file).string());
}

}  // namespace tarvex
