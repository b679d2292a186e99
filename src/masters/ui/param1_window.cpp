/*
 * Builds the "Parameters" window from the param_fields table and loads and saves one exchange's
 * settings. The constructor makes one box per field (a line edit, date picker or combo), places it
 * on one of four tabs, and records it in boxes_ under its control name. box, box_text and set_box
 * reach any box through that name. ShowPara loads the chosen exchange into shown_ and fills the
 * boxes. left_box runs a field's check when its box is left. Command1_Click gathers every box's
 * text and passes it with shown_ to SaveParameters.
 */
#include "masters/ui/param1_window.h"

#include "common/ui/show_error.h"
#include "masters/ui/params_prompter.h"
#include "masters/ui/report_msg_window.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvex::masters::ui {

using namespace params;

namespace {

// Turns each doubled ampersand into one, for example "A&&B" into "A&B".
QString caption(const char* c) {
    QString t = QString::fromUtf8(c);
    return t.replace("&&", "&");  // labels show no access keys
}

}  // namespace

PARAM1::PARAM1(Session& s, const std::string& current_exchange, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName("PARAM1");
    setWindowTitle("Parameters");
    auto* outer = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    auto* options = menu->addMenu("&Options");
    auto* m_save = options->addAction("Save", this, &PARAM1::Command1_Click);
    m_save->setObjectName("m_save");
    m_save->setShortcut(Qt::Key_F9);
    // A window-wide context lets F9 save from any box in this window.
    m_save->setShortcutContext(Qt::WindowShortcut);
    options->addAction("Exit", this, &QWidget::close)->setObjectName("m_exit");
    menu->addAction("Report Message", this, [this] {
        ReportMsg dlg(s_, this);
        dlg.exec();
    });
    outer->setMenuBar(menu);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Exchange"));
    Combo24 = new QComboBox;
    Combo24->setObjectName("Combo24");
    top->addWidget(Combo24);
    auto* Command1 = new QPushButton("Save(F9)");
    Command1->setObjectName("Command1");
    auto* Command2 = new QPushButton("Exit(Esc)");
    Command2->setObjectName("Command2");
    top->addWidget(Command1);
    top->addWidget(Command2);
    top->addStretch();
    outer->addLayout(top);
    connect(Command1, &QPushButton::clicked, this, &PARAM1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(Qt::Key_Escape, this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    SSTab1 = new QTabWidget;
    SSTab1->setObjectName("SSTab1");
    outer->addWidget(SSTab1);
    // slot[t] counts half-rows on tab t. Each grid row holds two label-box pairs, in columns 0–1
    // and 2–3.
    QGridLayout* grids[4];
    int slot[4] = {0, 0, 0, 0};
    for (int t = 0; t < 4; ++t) {
        auto* page = new QWidget;
        grids[t] = new QGridLayout(page);
        SSTab1->addTab(page, kTabCaptions[t]);
    }

    for (const auto& f : param_fields()) {
        QWidget* w = nullptr;
        switch (f.box) {
        case Box::Text:
        case Box::DateText: {
            auto* e = new QLineEdit;
            if (f.max_length) e->setMaxLength(f.max_length);
            if (f.upper_as_typed) {
                upper_as_typed(e);
                enter_moves_on(e, this);
            }
            if (f.check != Check::None)
                connect(e, &QLineEdit::editingFinished, this, [this, &f] { left_box(f); });
            w = e;
            break;
        }
        case Box::DatePicker: {
            auto* d = new QDateEdit(QDate::currentDate());
            d->setDisplayFormat("dd-MM-yyyy");
            d->setCalendarPopup(true);
            w = d;
            break;
        }
        case Box::List:
        case Box::EditableList: {
            auto* c = new QComboBox;
            c->setEditable(f.box == Box::EditableList);
            // The items text is split on commas, so "Y,N" gives the two items Y and N.
            for (const auto& item : QString(f.items).split(',')) c->addItem(item);
            w = c;
            break;
        }
        }
        // The control name becomes both the widget's object name and its key in boxes_, so every
        // later lookup depends on the table's names.
        w->setObjectName(f.control);
        boxes_[f.control] = w;
        auto* g = grids[f.tab];
        int& n = slot[f.tab];
        // A wide field starts on a fresh row and spans columns 1–3. For example, n=3 (right half
        // of row 1 used) is bumped to 4, the field goes on row 2, and n becomes 6, so the next
        // field starts row 3 on the left. A narrow field at n=5 goes to row 2, column 2.
        if (f.wide) {
            if (n % 2) ++n;
            int row = n / 2;
            g->addWidget(new QLabel(caption(f.caption)), row, 0);
            g->addWidget(w, row, 1, 1, 3);
            n += 2;
        } else {
            int row = n / 2, col = (n % 2) * 2;
            g->addWidget(new QLabel(caption(f.caption)), row, col);
            g->addWidget(w, row, col + 1);
            ++n;
        }
    }
    // The lock date is the administrator's.
    static_cast<QLineEdit*>(box("FoDateLock"))->setReadOnly(!s_.login.IsAdminUser);
    // "New STT Date(Option)" selects its whole text on entry.
    box("Text32")->installEventFilter(this);

    try {
        fill_exchanges_then_nfo(s_, Combo24);
        // With no exchange given, the window shows "NFO", which fill_exchanges_then_nfo always
        // adds last.
        Combo24->setCurrentText(q(current_exchange.empty() ? "NFO" : current_exchange));
        ShowPara();
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
    // activated fires only on a user's choice, not on the setCurrentText above, so the start-up
    // load runs once.
    connect(Combo24, &QComboBox::activated, this, [this] {
        try {
            ShowPara();
        } catch (...) {
            tarvex::ui::ShowCurrentError(this);
        }
    });
    SSTab1->setCurrentIndex(0);
}

// The select-all is deferred to the event loop so that it runs after the line edit has handled its
// own focus-in, which would otherwise undo the selection.
bool PARAM1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box("Text32") && event->type() == QEvent::FocusIn) {
        auto* e = static_cast<QLineEdit*>(watched);
        QTimer::singleShot(0, e, [e] { e->selectAll(); });
    }
    return QWidget::eventFilter(watched, event);
}

// An unknown name gives nullptr. box_text then returns an empty string, and set_box does nothing.
QWidget* PARAM1::box(const std::string& control) const {
    auto it = boxes_.find(control);
    return it == boxes_.end() ? nullptr : it->second;
}

std::string PARAM1::box_text(const std::string& control) const {
    QWidget* w = box(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return text_of(e);
    if (auto* c = qobject_cast<QComboBox*>(w)) return text_of(c);
    // Dates are read in the same "dd-MM-yyyy" form that set_box parses.
    if (auto* d = qobject_cast<QDateEdit*>(w)) return d->date().toString("dd-MM-yyyy").toStdString();
    return {};
}

// For a fixed list, a value that is not among the items leaves the combo with no selection (index
// -1). An editable list shows the value as text.
void PARAM1::set_box(const std::string& control, const std::string& text) {
    QWidget* w = box(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(q(text));
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // A stored value that is not among the items shows as it is.
        if (c->findText(q(text)) < 0 && !c->isEditable()) c->setCurrentIndex(-1);
        else c->setCurrentText(q(text));
    } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
        // An empty or unparsable date leaves the picker on the date it already shows.
        QDate date = QDate::fromString(q(text), "dd-MM-yyyy");
        if (date.isValid()) d->setDate(date);
    }
}

// The whole loaded result is kept in shown_ for the later save. Only boxes whose value is present
// are overwritten, so the others keep what the previous exchange put there.
void PARAM1::ShowPara() {
    shown_ = params::ShowPara(s_, Combo24->currentText().toStdString());
    for (const auto& [control, text] : shown_.boxes)
        if (text) set_box(control, *text);
}

// The checking_ guard stops re-entry. A message box from the check takes focus from the box, which
// can emit editingFinished again while this check is still running.
void PARAM1::left_box(const ParamField& f) {
    if (checking_) return;
    checking_ = true;
    auto* e = static_cast<QLineEdit*>(box(f.control));
    std::string text = text_of(e);
    BoxPrompter p(this);
    bool ok = true;
    try {
        switch (f.check) {
        case Check::PartyAsTyped:
        case Check::PartyUpper: ok = CheckPartyBox(s_, f, text, p); break;
        // The posting interval is checked against the current text of Text38.
        case Check::PostingInterval: ok = CheckPostingInterval(text, box_text("Text38"), p); break;
        // An empty date passes without a check.
        case Check::Date: ok = text.empty() || CheckDateBox(text, p); break;
        case Check::None: break;
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
        ok = false;
    }
    // The text is written back on success, and for date fields even on failure.
    if (ok || f.check == Check::Date) e->setText(q(text));
    // A failed box gets focus back once the current focus change has finished.
    if (!ok) QTimer::singleShot(0, e, [e] { e->setFocus(); });
    checking_ = false;
}

// Collects the text of every table field, read-only ones included. A non-empty out.focus names a
// box that failed: it gets focus, and shown_ stays unchanged. After a save, shown_ takes the saved
// para and parameters for the next save, and on_stt_mode_saved is called only if it has been set.
void PARAM1::Command1_Click() {
    ParametersInput in{.exchange = Combo24->currentText().toStdString()};
    for (const auto& f : param_fields()) in.boxes[f.control] = box_text(f.control);
    BoxPrompter p(this);
    try {
        auto out = SaveParameters(s_, in, shown_, p);
        if (!out.focus.empty()) {
            if (auto* w = box(out.focus)) w->setFocus();
            return;
        }
        if (out.saved) {
            shown_.para = out.para;
            shown_.parameters = out.parameters;
            if (on_stt_mode_saved) on_stt_mode_saved(out.ExchSttCalImp);
        }
    } catch (...) {
        tarvex::ui::ShowCurrentError(this);
    }
}

}  // namespace tarvex::masters::ui
