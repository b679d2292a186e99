// Answers the message boxes that windows show while a test drives them:
// records each text and presses Yes, or OK where there is no Yes.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

namespace tarvex::test {

class MessageBoxes {
public:
    MessageBoxes() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible()) continue;
                texts.push_back(box->text().toStdString());
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
                else box->accept();
            }
        });
        timer_.start();
    }
    bool saw(const std::string& text) const {
        for (auto& t : texts)
            if (t == text) return true;
        return false;
    }
    std::vector<std::string> texts;

private:
    QTimer timer_;
};

}  // namespace tarvex::test
