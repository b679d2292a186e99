/*
 * Builds the splash widget as a grid: the logo on the left, a large bold heading line, a second
 * line under it, a hidden "Visit Site:" link row and a hidden batch-timer row. showVisitSite
 * reveals the link row. The timer labels and the four read-only boxes are revealed, and filled, by
 * the batch clock of the sign-on wiring.
 */
#include "startup/ui/splash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace tarvex::ui {

namespace {
// Each child gets an object name so it can be found by name later.
template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}
}  // namespace

FrmAboutNew::FrmAboutNew(QWidget* parent) : QWidget(parent) {
    setObjectName("FrmAboutNew");
    auto* grid = new QGridLayout(this);
    Image1 = named<QLabel>(this, "Image1");
    Label1 = named<QLabel>(this, "Label1");
    Label2 = named<QLabel>(this, "Label2");
    Label12 = named<QLabel>(this, "Label12");
    Label28 = named<QLabel>(this, "Label28");
    Label13 = named<QLabel>(this, "Label13");
    Label14 = named<QLabel>(this, "Label14");
    Text1 = named<QLineEdit>(this, "Text1");
    Text2 = named<QLineEdit>(this, "Text2");
    Text3 = named<QLineEdit>(this, "Text3");
    Text4 = named<QLineEdit>(this, "Text4");
    QFont big = Label1->font();
    // The heading is eight points larger than the default font and bold.
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    Label1->setFont(big);
    Label12->setText("Visit Site:");
    Label13->setText("Batch Process Timer Start");
    Label14->setText("Batch Process Timer");
    Label28->setOpenExternalLinks(true);
    for (QWidget* w : std::initializer_list<QWidget*>{Label12, Label28, Label13, Label14, Text1, Text2, Text3, Text4})
        w->setVisible(false);
    // The clock boxes are read-only; only the program writes to them.
    for (QLineEdit* t : {Text1, Text2, Text3, Text4}) t->setReadOnly(true);
    grid->addWidget(Image1, 0, 0, 3, 1);
    grid->addWidget(Label1, 0, 1, 1, 4);
    grid->addWidget(Label2, 1, 1, 1, 4);
    grid->addWidget(Label12, 2, 1);
    grid->addWidget(Label28, 2, 2, 1, 3);
    grid->addWidget(Label13, 3, 1);
    grid->addWidget(Text1, 3, 2);
    grid->addWidget(Text2, 3, 3);
    grid->addWidget(Text3, 3, 4);
    grid->addWidget(Label14, 4, 1);
    grid->addWidget(Text4, 4, 2);
    // The logo is looked up next to the executable. When it is absent, the image label is hidden
    // so its column takes no space.
    QString logo = QDir(QCoreApplication::applicationDirPath()).filePath("logo.BMP");
    if (QFile::exists(logo)) Image1->setPixmap(QPixmap(logo));
    else Image1->setVisible(false);
}

void FrmAboutNew::showVisitSite(const std::string& address) {
    // The address is HTML-escaped before it is put into the link, so "a&b" becomes "a&amp;b". An
    // empty address leaves the label blank, but the row is still shown.
    QString a = QString::fromStdString(address).toHtmlEscaped();
    Label28->setText(a.isEmpty() ? QString() : QString("<a href=\"%1\">%1</a>").arg(a));
    Label12->setVisible(true);
    Label28->setVisible(true);
}

}  // namespace tarvex::ui
