/*
 * Multi-client pick list on PickListDialog. After a fill, every grid row gets an "Add" button in
 * column 0 that puts that row's client into a ClientSelection and the "Client List" combo; a
 * refusal shows its reason in the message label. "Finish" accepts with the selection's slots,
 * while accepting by choosing a row yields one client; `outcome` tells the two apart by whether
 * `finished_` is set.
 */
#include "common/picklists/ui/client_help_new.h"

#include "common/picklists/configurations.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace tarvex::ui {

using namespace tarvex::picklists;

ClientHelpNew::ClientHelpNew(Session& s, QWidget* parent)
    : PickListDialog(s, pick_list("ClientHelpNew"), {}, {}, parent) {
    model_->set_leading_column("");
    list_box_ = new QComboBox(this);
    list_box_->setObjectName("Combo3");
    message_ = new QLabel(this);
    message_->setObjectName("lblMessage");
    auto* clear = new QPushButton("Clear List", this);
    clear->setObjectName("cmdClear");
    auto* finish_button = new QPushButton("Finish", this);
    finish_button->setObjectName("cmdFinish");
    for (auto* b : {clear, finish_button}) b->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, this, &ClientHelpNew::clear_list);
    connect(finish_button, &QPushButton::clicked, this, &ClientHelpNew::finish);
    int at = 0;
    buttons_->insertWidget(at++, new QLabel("Client List", this));
    buttons_->insertWidget(at++, list_box_);
    buttons_->insertWidget(at++, message_);
    buttons_->insertWidget(buttons_->count() - 1, clear);
    buttons_->insertWidget(buttons_->count() - 1, finish_button);
    // An override cannot be dispatched while the base part is being constructed, so the first
    // buttons are placed by this explicit call.
    after_fill();
}

void ClientHelpNew::after_fill() {
    // Without the combo no buttons are placed.
    if (!list_box_) return;  // still being built
    for (int row = 0; row < model_->rowCount(); ++row) {
        auto* add = new QPushButton("Add");
        add->setAutoDefault(false);
        // The row is captured by value; the button belongs to the view once set as its index
        // widget.
        connect(add, &QPushButton::clicked, this, [this, row] { add_row(row); });
        grid()->setIndexWidget(model_->index(row, 0), add);
    }
}

bool ClientHelpNew::add_row(int row) {
    auto chosen = list_.choose(row);
    std::string why;
    // When `choose` gives nothing, `why` stays empty and the message is cleared.
    if (!chosen || !selection_.add((*chosen)["client"], &why)) {
        message_->setText(QString::fromStdString(why));
        return false;
    }
    message_->clear();
    list_box_->addItem(QString::fromStdString((*chosen)["client"]));
    list_box_->setCurrentIndex(list_box_->count() - 1);
    return true;
}

void ClientHelpNew::clear_list() {
    selection_.clear();
    list_box_->clear();
    message_->clear();
}

void ClientHelpNew::finish() {
    finished_ = selection_.selected_clients();
    accept();
}

std::optional<ClientHelpNewResult> ClientHelpNew::outcome() const {
    if (QDialog::result() != QDialog::Accepted) return std::nullopt;
    // A Finish outcome wins over a chosen row; accepted with neither gives nothing.
    if (finished_) return ClientHelpNewResult{.selected = finished_};
    if (chosen()) return ClientHelpNewResult{.client = chosen()};
    return std::nullopt;
}

std::optional<ClientHelpNewResult> ClientHelpNew::pick(QWidget* parent, Session& s) {
    ClientHelpNew dialog(s, parent);
    // The exec result is not needed here because `outcome` checks the dialog's result itself.
    dialog.exec();
    return dialog.outcome();
}

}  // namespace tarvex::ui
