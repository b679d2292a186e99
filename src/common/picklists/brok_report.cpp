/*
 * Builds the brokerage slab report by filling the BrokHelp pick list with no inputs and copying a
 * fixed subset of its columns into a platform report, in kLayout order. Each layout entry is found
 * by column name in the list's configuration. Its position then picks the matching cell from every
 * filled row, and its header, with the layout's width and alignment, becomes a report column. A
 * layout name that the list lacks raises before any row is copied.
 */
#include "common/picklists/brok_report.h"

#include "common/picklists/configurations.h"

#include <algorithm>
#include <stdexcept>

namespace tarvex::picklists {

namespace {

// One report column: `column` is matched against the pick-list column's name, not its header;
// `right` asks for right alignment of the cell text.
struct Layout {
    const char* column;
    int width;
    bool right;
};

// Text widths of the columns of the list that the report shows; the list's
// narrow pick column is left out.
constexpr Layout kLayout[] = {{"Client", 10, false},  {"DateFrom", 10, false}, {"DateTo", 10, false},
                              {"BrokType", 8, false}, {"symbol", 12, false},   {"Fixed", 12, true},
                              {"Minimum", 12, true},  {"Expiry", 8, false}};

}  // namespace

platform::Report BrokReport(Session& s) {
    const auto& cfg = pick_list("BrokHelp");
    PickList list(s, cfg);
    const auto& rows = list.fill({});

    platform::Report r;
    r.title = kBrokReportTitle;
    r.header_lines.push_back(s.company.CompanyName);
    std::vector<size_t> picked;
    for (const auto& l : kLayout) {
        auto it = std::find_if(cfg.columns.begin(), cfg.columns.end(), [&](const auto& c) { return c.name == l.column; });
        if (it == cfg.columns.end()) throw std::logic_error(std::string("The slab list has no column ") + l.column);
        // Cells are taken by the column's position in the configuration. In brokhelp, "Client" is
        // entry 1 after the pick column, so picked becomes 1 through 8 and cell 0 is never copied.
        picked.push_back(size_t(it - cfg.columns.begin()));
        r.columns.push_back({it->header, l.width, l.right});
    }
    r.rows.reserve(rows.rows.size());
    for (const auto& row : rows.rows) {
        std::vector<std::string> cells;
        cells.reserve(picked.size());
        for (size_t c : picked) cells.push_back(row[c]);
        r.rows.push_back(std::move(cells));
    }
    return r;
}

}  // namespace tarvex::picklists
