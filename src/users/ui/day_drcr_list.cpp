/*
 * Builds a static window: an Options menu with View, Dos Print, Export and Exit (F11, F12 and F7
 * shortcuts), a filter label, and a matching row of buttons. Neither the actions nor the buttons
 * are connected to anything.
 */
#include "users/ui/day_drcr_list.h"

#include <QPushButton>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace tarvex::users::ui {

dayDRCRLIST::dayDRCRLIST(QWidget* parent) : QWidget(parent) {
    setObjectName("dayDRCRLIST");
    setWindowTitle("Day Debtors / Creditors List");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    // The bar goes in the layout's menu-bar slot, so it sits above the label and buttons instead
    // of being stacked among them.
    layout->setMenuBar(bar);
    QMenu* options = bar->addMenu("&Options");
    options->addAction("View")->setShortcut(Qt::Key_F11);
    options->addAction("Dos Print")->setShortcut(Qt::Key_F12);
    options->addAction("Export")->setShortcut(Qt::Key_F7);
    options->addAction("Exit");
    layout->addWidget(new QLabel("Filter Value"));
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"View(F11)", "Dos Print(F12)", "Export(F7)", "Exit(Esc)"})
        buttons->addWidget(new QPushButton(caption));
    layout->addLayout(buttons);
}

}  // namespace tarvex::users::ui
