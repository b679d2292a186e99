// The grids of report windows that export to a spreadsheet with the company
// header: an ExportGrid shown in a table widget as the sheet lays it out
// (column 0 left empty, the data from column 1, the five header rows each
// one cell across the data columns), and a window's own grid model taken
// under the company header for the export.
#pragma once

#include "common/output/grid_export.h"

class QAbstractItemModel;
class QTableWidget;

namespace tarvex::ui {

// Replaces the widget's content; it is redrawn once, after the last row.
void ShowExportGrid(QTableWidget& grid, const ExportGrid& g);

// The model's columns (horizontal header texts) and rows under the company
// header. A column whose cells hold numbers is a number column, one holding
// dates a date column; the others are text.
ExportGrid ExportGridFromModel(Session& s, const QAbstractItemModel& model);

}  // namespace tarvex::ui
