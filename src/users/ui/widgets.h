// Small builders shared by the user and rights windows: named controls and
// the tick cells of their grids.
#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <initializer_list>

namespace tarvex::users::ui {

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(name);
    return w;
}

inline QPushButton* button(const char* name, const char* caption) {
    auto* b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

// A list that offers only its entries.
inline QComboBox* list_of(const char* name, std::initializer_list<const char*> items) {
    auto* c = named(new QComboBox, name);
    for (const char* i : items) c->addItem(i);
    return c;
}

inline QTableWidgetItem* tick_item(bool ticked) {
    auto* it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return it;
}

inline QTableWidgetItem* fixed_item(const QString& text) {
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}

inline bool is_ticked(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* it = grid->item(row, col);
    return it && it->checkState() == Qt::Checked;
}

}  // namespace tarvex::users::ui
