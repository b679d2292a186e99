/*
 * Starts the Qt application and parses the command line; if parsing throws, the message is shown
 * and an empty CommandLine is used. It then builds the maximized main window with the sign-on
 * installed and runs the event loop.
 */
#include "app/main_window.h"
#include "startup/startup.h"
#include "startup/ui/login.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tarvex");
    std::vector<std::string> args(argv + 1, argv + argc);
    tarvex::CommandLine command_line;
    try {
        command_line = tarvex::ParseCommandLine(args);
    } catch (const std::exception& e) {
        // An incomplete command line: say so and start as usual.
        QMessageBox::information(nullptr, "Validate", e.what());
    }
    tarvex::ui::Main w(command_line, QCoreApplication::applicationDirPath().toStdString());
    tarvex::ui::install_sign_on(w);
    w.showMaximized();
    return app.exec();
}
