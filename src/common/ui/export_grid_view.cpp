/*
 * Turns report data into the sheet-shaped ExportGrid and puts one on screen. ExportGridFromModel
 * takes each column's kind from its first non-null cell, formats every cell as text by that kind,
 * and hands names, kinds and records to FillExportGrid, which puts them under the company header.
 * ShowExportGrid then lays an ExportGrid into a QTableWidget with column 0 blank, the header rows
 * each spread across the data columns, and number cells right-aligned from the first record row
 * on.
 */
#include "common/ui/export_grid_view.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QTableWidget>

#include <fmt/format.h>

namespace tarvex::ui {

namespace {

// Integer and floating types are Number, dates and date-times are Date, and anything else, such as
// strings or booleans, is Text.
ExportGrid::Kind kind_of(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return ExportGrid::Kind::Number;
    case QMetaType::QDate: case QMetaType::QDateTime:
        return ExportGrid::Kind::Date;
    default:
        return ExportGrid::Kind::Text;
    }
}

// Null or invalid cells become empty strings; numbers get two decimals, e.g. 1234.5 becomes
// "1234.50", and dates read day-month-year.
std::string display(const QVariant& v, ExportGrid::Kind kind) {
    if (!v.isValid() || v.isNull()) return {};
    switch (kind) {
    case ExportGrid::Kind::Number:
        return v.canConvert<double>() ? fmt::format("{:.2f}", v.toDouble()) : v.toString().toStdString();
    case ExportGrid::Kind::Date:
        return v.toDate().toString("dd-MM-yyyy").toStdString();
    default:
        return v.toString().toStdString();
    }
}

}  // namespace

void ShowExportGrid(QTableWidget& grid, const ExportGrid& g) {
    const int fields = int(g.kinds.size());
    // Updates stay off while the grid is rebuilt, so it is drawn once.
    grid.setUpdatesEnabled(false);
    grid.clear();
    grid.clearSpans();
    grid.setColumnCount(fields + 1);
    grid.setRowCount(int(g.rows.size()));
    for (int r = 0; r < int(g.rows.size()); ++r) {
        const auto& row = g.rows[size_t(r)];
        if (r < ExportGrid::kHeaderRows) {
            // A header row shows only its first cell; the span is set only when there is more than
            // one data column.
            if (fields > 1) grid.setSpan(r, 1, 1, fields);
            if (!row.empty()) grid.setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row[0])));
            continue;
        }
        // Cells beyond the number of kinds are dropped.
        for (int k = 0; k < int(row.size()) && k < fields; ++k) {
            auto* item = new QTableWidgetItem(QString::fromStdString(row[size_t(k)]));
            // Rows after the header rows but before kFirstRecordRow stay left-aligned even in
            // number columns.
            const bool number = r >= ExportGrid::kFirstRecordRow && g.kinds[size_t(k)] == ExportGrid::Kind::Number;
            item->setTextAlignment(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
            grid.setItem(r, k + 1, item);
        }
    }
    grid.resizeColumnsToContents();
    grid.setUpdatesEnabled(true);
}

ExportGrid ExportGridFromModel(Session& s, const QAbstractItemModel& model) {
    const int columns = model.columnCount();
    const int rows = model.rowCount();
    std::vector<std::string> names;
    std::vector<ExportGrid::Kind> kinds(size_t(columns), ExportGrid::Kind::Text);
    for (int c = 0; c < columns; ++c) {
        names.push_back(model.headerData(c, Qt::Horizontal).toString().toStdString());
        for (int r = 0; r < rows; ++r) {
            QVariant v = model.data(model.index(r, c));
            if (v.isValid() && !v.isNull()) {
                // The first non-null cell decides the kind; a column with no such cell stays Text.
                kinds[size_t(c)] = kind_of(v);
                break;
            }
        }
    }
    std::vector<std::vector<std::string>> records;
    records.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        records[size_t(r)].reserve(size_t(columns));
        for (int c = 0; c < columns; ++c)
            records[size_t(r)].push_back(display(model.data(model.index(r, c)), kinds[size_t(c)]));
    }
    return FillExportGrid(s, std::move(names), std::move(kinds), std::move(records));
}

}  // namespace tarvex::ui
