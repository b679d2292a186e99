/*
 * Builds the "Expiry Update" form and runs the expiry change from it. The constructor lays out the
 * exchange, old and new expiry and symbol boxes, checks the two date boxes on leaving, and hands
 * the backup and duplicate-deletion actions to open_window through open_other_window. Update
 * gathers the trimmed box texts into an ExpiryChangeInput and passes them to
 * contracts::ChangeExpiryDate with a StepPrompter. That prompter writes each step it is given into
 * Label11 while Label10 and Label11 are shown.
 */
#include "masters/ui/expiry_update_window.h"

#include "common/ui/box_prompter.h"
#include "common/ui/form_controls.h"
#include "common/ui/show_error.h"
#include "masters/contracts/corporate_actions/expiry_change.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace tarvex::ui {

namespace {

// Message boxes as usual; the steps of the run in the step label.
class StepPrompter : public BoxPrompter {
public:
    // Keeps BoxPrompter's message boxes and overrides only progress, which shows the step name and
    // ignores both counts.
    StepPrompter(QWidget* parent, QLabel* step) : BoxPrompter(parent), step_(step) {}
    void progress(std::string_view step, long, long) override {
        step_->setText(QString::fromStdString(std::string(step)));
        // Excluding user input lets the label repaint during a long run while clicks and keys
        // wait, so the Update button cannot start a second run inside the first.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel* step_;
};

}  // namespace

expupdate::expupdate(Session& s, const QString& main_exchange, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("expupdate");
    setWindowTitle("Expiry Update");
    Combo1 = named(new QComboBox, "Combo1");
    Text5 = code_box("Text5", this);
    Text6 = code_box("Text6", this);
    Text7 = code_box("Text7", this);
    Command1 = named(new QPushButton("&Update"), "Command1");
    Command2 = named(new QPushButton("&Exit"), "Command2");
    Command3 = named(new QPushButton("Click here for Backup"), "Command3");
    Label10 = named(new QLabel("Working File :"), "Label10");
    Label11 = named(new QLabel, "Label11");
    // The working labels stay hidden until Update starts a real run, and Update hides them again
    // when it ends.
    Label10->hide();
    Label11->hide();
    fill_task_exchange_combo(s, Combo1, main_exchange);

    auto* top = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    auto* dup = menu->addAction("Duplicate Data Delete");
    dup->setObjectName("m_double");
    top->setMenuBar(menu);
    top->addWidget(new QLabel("Take Backup Before this Option & Logout other Logins"));
    top->addWidget(Command3);
    auto* form = new QFormLayout;
    form->addRow("Exchange", Combo1);
    form->addRow("Old Expiry Date", Text5);
    form->addRow("New Expiry Date", Text6);
    form->addRow("Symbol", Text7);
    top->addLayout(form);
    auto* working = new QHBoxLayout;
    working->addWidget(Label10);
    working->addWidget(Label11);
    top->addLayout(working);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    top->addLayout(buttons);

    // A blank date box is not validated on leaving, so tabbing past it raises no message.
    for (auto* box : {Text5, Text6})
        connect(box, &QLineEdit::editingFinished, this, [box] {
            if (!box->text().trimmed().isEmpty()) ValidateDateTextBox(box);
        });
    connect(Command1, &QPushButton::clicked, this, &expupdate::Update);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command3, &QPushButton::clicked, this, [this] { open_other_window(open_window, this, "backup"); });
    connect(dup, &QAction::triggered, this, [this] { open_other_window(open_window, this, "dup"); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
}

void expupdate::Update() {
    StepPrompter p(this, Label11);
    contracts::ExpiryChangeInput in{.exchange = Combo1->currentText().toStdString(),
                                    .old_expiry = Text5->text().trimmed().toStdString(),
                                    .new_expiry = Text6->text().trimmed().toStdString(),
                                    .symbol = Text7->text().trimmed().toStdString()};
    // With a date missing, ChangeExpiryDate is still called so that its prompter names the missing
    // date. The wait cursor and labels are not touched on this path. Focus then goes to the old
    // date if it is empty, otherwise to the new one.
    if (in.old_expiry.empty() || in.new_expiry.empty()) {
        contracts::ChangeExpiryDate(s_, in, p);  // says which date is missing
        (in.old_expiry.empty() ? Text5 : Text6)->setFocus();
        return;
    }
    setCursor(Qt::WaitCursor);
    Label10->show();
    Label11->show();
    // Any exception is shown here, and the labels and cursor are restored after it either way.
    try {
        contracts::ChangeExpiryDate(s_, in, p);
    } catch (...) {
        ShowCurrentError(this);
    }
    Label10->hide();
    Label11->hide();
    unsetCursor();
}

}  // namespace tarvex::ui
