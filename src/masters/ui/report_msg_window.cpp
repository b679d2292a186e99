/*
 * Shows and saves the message text kept for each report type. Choosing a type loads its stored
 * footer into the text box through params::ReportFooter. Save, from the button or F9, passes the
 * type, the text and the template path to params::SaveReportMessage, and any error is shown in a
 * box.
 */
#include "masters/ui/report_msg_window.h"

#include "common/ui/show_error.h"
#include "masters/params/report_messages.h"
#include "masters/ui/params_prompter.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace tarvex::masters::ui {

ReportMsg::ReportMsg(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("ReportMsg");
    setWindowTitle("Report Message");
    auto* form = new QFormLayout(this);
    Combo1 = new QComboBox;
    Combo1->setObjectName("Combo1");
    for (const auto& t : params::kReportTypes) Combo1->addItem(q(t));
    form->addRow("Report Type", Combo1);
    Text1 = new QPlainTextEdit;
    Text1->setObjectName("Text1");
    form->addRow("Report Message", Text1);
    auto* file_row = new QHBoxLayout;
    Text2 = new QLineEdit;
    Text2->setObjectName("Text2");
    auto* Command3 = new QToolButton;
    Command3->setObjectName("Command3");
    Command3->setText("...");
    Command3->setToolTip("Open File");
    file_row->addWidget(Text2);
    file_row->addWidget(Command3);
    form->addRow("Template Import", file_row);
    auto* buttons = new QHBoxLayout;
    auto* Command1 = new QPushButton("Save(F9)");
    Command1->setObjectName("Command1");
    auto* Command2 = new QPushButton("Exit(Esc)");
    Command2->setObjectName("Command2");
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    form->addRow(buttons);

    connect(Command1, &QPushButton::clicked, this, &ReportMsg::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    auto* f9 = new QShortcut(Qt::Key_F9, this);
    // WindowShortcut makes F9 work while focus is in any child of the dialog, the text box
    // included.
    f9->setContext(Qt::WindowShortcut);
    connect(f9, &QShortcut::activated, this, &ReportMsg::Command1_Click);
    // activated fires only on a user's choice, so the selection set in code below needs the
    // explicit show_footer call.
    connect(Combo1, &QComboBox::activated, this, &ReportMsg::show_footer);
    connect(Command3, &QToolButton::clicked, this, [this] {
        QString f = QFileDialog::getOpenFileName(this, "Open File To Import", {},
                                                 "HTML Files (*.htm);;All Files (*.*)");
        if (!f.isEmpty()) Text2->setText(f);
    });
    // Opens on the Financial Ledger type when the list has it, then loads that type's text.
    Combo1->setCurrentText("Financial Ledger");
    show_footer();
}

void ReportMsg::show_footer() {
    try {
        Text1->setPlainText(q(params::ReportFooter(s_, text_of(Combo1))));
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

// When the save is refused and both the message and the template path are empty, focus moves to
// the message box; a refusal with either one filled leaves focus where it was.
void ReportMsg::Command1_Click() {
    BoxPrompter p(this);
    try {
        if (!params::SaveReportMessage(s_, {text_of(Combo1), Text1->toPlainText().toStdString(), text_of(Text2)}, p) &&
            Text1->toPlainText().isEmpty() && Text2->text().isEmpty())
            Text1->setFocus();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

}  // namespace tarvex::masters::ui
