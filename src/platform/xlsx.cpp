/*
 * Writes one XlsxSheet to an .xlsx file with libxlsxwriter. It creates one format per declared
 * column, writes each row cell by cell or as one merged cell, and fits column widths from the text
 * and numbers written. The workbook reaches the disk at workbook_close, whose error is the one
 * reported.
 */
#include "platform/xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <stdexcept>

namespace tarvex::platform {

void write_xlsx(const std::filesystem::path& file, const XlsxSheet& sheet) {
    lxw_workbook* wb = workbook_new(file.c_str());
    if (!wb) throw std::runtime_error("The spreadsheet " + file.string() + " could not be created.");
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.name.c_str());

    std::vector<lxw_format*> formats;
    // Each width starts at 8 characters and only grows.
    std::vector<double> widths(sheet.columns.size(), 8.0);
    for (const auto& c : sheet.columns) {
        lxw_format* f = workbook_add_format(wb);
        if (!c.number_format.empty()) format_set_num_format(f, c.number_format.c_str());
        format_set_align(f, c.kind == XlsxColumn::Kind::Number ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT);
        // Horizontal and vertical alignment are separate properties, so this second call adds
        // vertical centring without undoing the first.
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        formats.push_back(f);
    }
    auto is_merged = [&](int r) {
        return std::find(sheet.merged_rows.begin(), sheet.merged_rows.end(), r) != sheet.merged_rows.end();
    };
    // The last column index is at least 0, so a sheet with no columns writes a merged row as one
    // plain cell.
    const lxw_col_t last_col = lxw_col_t(std::max<size_t>(sheet.columns.size(), 1) - 1);

    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto& row = sheet.rows[r];
        // In a merged row only a text first cell is written; any other cells are ignored and
        // widths are unchanged.
        if (is_merged(int(r))) {
            std::string text;
            if (!row.empty() && std::holds_alternative<std::string>(row[0])) text = std::get<std::string>(row[0]);
            if (last_col > 0) worksheet_merge_range(ws, lxw_row_t(r), 0, lxw_row_t(r), last_col, text.c_str(), nullptr);
            else worksheet_write_string(ws, lxw_row_t(r), 0, text.c_str(), nullptr);
            continue;
        }
        for (size_t c = 0; c < row.size(); ++c) {
            // Cells past the declared columns get no format and don't affect widths. Empty cells
            // are skipped.
            lxw_format* f = c < formats.size() ? formats[c] : nullptr;
            if (auto* s = std::get_if<std::string>(&row[c])) {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s->c_str(), f);
                // A text cell needs its byte length plus one; a number cell needs at least 12.
                if (c < widths.size()) widths[c] = std::max(widths[c], double(s->size()) + 1);
            } else if (auto* d = std::get_if<double>(&row[c])) {
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), *d, f);
                if (c < widths.size()) widths[c] = std::max(widths[c], 12.0);
            }
        }
    }
    // Widths are capped at 60. Freezing at frozen_rows keeps rows 0 to frozen_rows-1 in view.
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(widths[c], 60.0), nullptr);
    if (sheet.frozen_rows > 0) worksheet_freeze_panes(ws, lxw_row_t(sheet.frozen_rows), 0);

    lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw std::runtime_error("The spreadsheet " + file.string() + " could not be written: " +
                                 lxw_strerror(err));
}

}  // namespace tarvex::platform
