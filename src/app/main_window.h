// The main window `Main`: the frame every task window opens in or over, the
// owner of the one session (connection, schema owner, company, user), the
// toolbar with the exchange box, the four-panel status bar and the timers.
#pragma once

#include "common/session.h"
#include "startup/startup.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMdiArea;
class QTimer;
class QToolBar;
class QAction;

namespace tarvex::ui {

class FrmAboutNew;
class DbList;

// What the database list hands to the sign-on after a company is opened.
struct SignOnHandOver {
    std::string user_id;
    std::string password;
    bool unattended = false;  // command line or key file: no questions
};

class Main : public QMainWindow {
    Q_OBJECT
public:
    Main(CommandLine command_line, std::filesystem::path program_folder, QWidget* parent = nullptr);
    ~Main() override;

    Session& session() { return session_; }
    const CommandLine& commandLine() const { return command_line_; }
    const std::filesystem::path& programFolder() const { return session_.program_folder; }
    const InstallationSettings& settings() const { return settings_; }
    void setSettings(InstallationSettings s) { settings_ = std::move(s); }

    QMdiArea* mdiArea() const { return mdi_; }
    QComboBox* Combo1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QLabel* StatusPanel[4] = {};
    QTimer* Timer1 = nullptr;
    QTimer* TradeTimer = nullptr;
    FrmAboutNew* splash() const { return splash_; }
    // The toolbar's ten buttons, 1-based as the system numbers them.
    QAction* toolbarButton(int n) const;

    bool log = false;            // start-up done
    bool AutoLoginDone = false;  // an unattended sign-on already ran in this run

    // Opens a written file with the desktop's program for its type.
    static void OpenAndExporeFile(const QString& filepath);

    // Shows the database list (at the first activation and after sign-off).
    void showDbList();
    // Publishes an opened company: status bar, exchange box, splash labels,
    // menu items and buttons the company's settings hide.
    void companyOpened(const CompanyOpening& opening);

    // The sign-on takes over here; set by the sign-on module.
    std::function<void(Main&, const SignOnHandOver&)> signOn;
    // The key-file check of the database list; set by the sign-on module.
    std::function<bool(Main&, DbList&)> keyFileSignOn;

protected:
    bool event(QEvent* e) override;

private:
    void firstActivation();
    void applyFirmMenuVisibility();

    Session session_;
    CommandLine command_line_;
    InstallationSettings settings_;
    QMdiArea* mdi_ = nullptr;
    FrmAboutNew* splash_ = nullptr;
    QList<QAction*> buttons_;
    int NoticeCountdown = 0;
};

}  // namespace tarvex::ui
