// The brokerage slab list BrokHelp: the slab grid narrowed by the "Client"
// box, and the slab report Cl_Brok shown in place of the grid ("Report" and
// "&Show"), printed as text with "&Dos Print" once a report has been shown.
// A click in the narrow first column, or Enter, hands back v_client.
#pragma once

#include "common/ui/pick_list.h"

class QPushButton;
class QRadioButton;

namespace tarvex::ui {

class ReportPreview;

class BrokHelp : public PickListDialog {
    Q_OBJECT
public:
    explicit BrokHelp(Session& s, QWidget* parent = nullptr);

    // Opens the list modally; v_client of the chosen slab, or nothing.
    static std::optional<picklists::PickResult> pick(QWidget* parent, Session& s);

    // "&Show": the report with "Report" chosen, else the grid again.
    void show_clicked();
    // Fills the viewer with the report of all clients (ShowBrok).
    void ShowBrok();
    bool dos_print();

    bool report_shown() const;
    ReportPreview* viewer() const { return viewer_; }
    QRadioButton* view_option() const { return view_; }
    QRadioButton* report_option() const { return report_; }
    QPushButton* dos_print_button() const { return dos_print_; }

protected:
    // Esc does not close this list: only Exit or the close box do.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRadioButton* view_ = nullptr;
    QRadioButton* report_ = nullptr;
    QPushButton* dos_print_ = nullptr;
    ReportPreview* viewer_ = nullptr;
};

}  // namespace tarvex::ui
