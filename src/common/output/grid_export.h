// Report grids exported to a spreadsheet with the company header above the
// data: the company name, its address, the compliance officer's name,
// number and e-mail, then the field names, an empty row and the records.
// Numbers show with two decimals, dates as dd-mm-yyyy.
#pragma once

#include "common/prompter.h"
#include "common/session.h"
#include "db/result.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

struct ExportGrid {
    enum class Kind { Text, Number, Date };
    std::vector<Kind> kinds;                     // one per field
    std::vector<std::vector<std::string>> rows;  // display texts; header rows hold one text
    static constexpr int kHeaderRows = 5;        // merged across every column
    static constexpr int kFieldNameRow = 5;
    static constexpr int kFirstRecordRow = 7;    // row 6 stays empty
};

// Loads a query result under the company header.
ExportGrid FillExportGrid(Session& s, const db::Result& result);
// The same for a grid a window filled itself: its column names and kinds,
// and its rows as display texts.
ExportGrid FillExportGrid(Session& s, std::vector<std::string> names, std::vector<ExportGrid::Kind> kinds,
                          std::vector<std::vector<std::string>> records);

// Writes the grid to a spreadsheet: header rows merged, the first six rows
// frozen, numbers as numbers with the "0.00" format.
void WriteExportGrid(const ExportGrid& grid, const std::filesystem::path& file);

// The file of a report's export in the program folder: the report name, the
// report's date text without its dashes, ".xlsx".
std::filesystem::path ExportFilePath(Session& s, std::string_view report, std::string_view date_text);
inline constexpr const char* kExportedMessage = "File Successfully Exported : ";

// The Export button of a report window: writes the grid and says
// `message` followed by the file's full path (title "Message").
void ExportGridToFile(const ExportGrid& grid, const std::filesystem::path& file, Prompter& p,
                      std::string_view message = kExportedMessage);

}  // namespace tarvex
