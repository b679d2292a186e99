// Spreadsheet (.xlsx) writing over libxlsxwriter: one sheet of text and
// number cells with merged header cells, per-column number and date formats,
// frozen header rows and fitted column widths.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarvex::platform {

struct XlsxColumn {
    enum class Kind { Text, Number, Date } kind = Kind::Text;
    std::string number_format;  // "0.00", "dd-mm-yyyy"; empty for general
};

// A cell: empty, text, or a number. Dates are written as text in the column's
// display form or as numbers with a date format; callers choose.
using XlsxCell = std::variant<std::monostate, std::string, double>;

struct XlsxSheet {
    std::string name = "Sheet1";
    std::vector<XlsxColumn> columns;
    std::vector<std::vector<XlsxCell>> rows;
    // Rows whose first cell spans every column (headers above the data).
    std::vector<int> merged_rows;
    int frozen_rows = 0;
};

// Writes the sheet; raises std::runtime_error naming the file on failure.
void write_xlsx(const std::filesystem::path& file, const XlsxSheet& sheet);

}  // namespace tarvex::platform
