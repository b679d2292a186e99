#include "common/ui/show_error.h"

#include "common/db/primitives.h"
#include "db/error.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <cstdio>

namespace tarvex::ui {

void ShowError(QWidget* parent, const std::exception& e) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (auto* d = dynamic_cast<const db::Error*>(&e))
        std::fprintf(stderr, "database error %s: %s\n  in: %s\n", d->sqlstate().c_str(), d->message().c_str(),
                     d->statement().substr(0, 500).c_str());
    ErrorReport r = classify_error(e);
    QMessageBox::information(parent, QString::fromStdString(r.title), QString::fromStdString(r.text));
    // The "Checking Duplicates" window belongs to trade import; until it is
    // there the message above is all the user sees.
}

void ShowCurrentError(QWidget* parent) {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowError(parent, e);
    } catch (...) {
        QMessageBox::information(parent, "Error", "Unknown error");
    }
}

}  // namespace tarvex::ui
