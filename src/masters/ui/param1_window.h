// The "Parameters" window: the settings of one exchange on four tabs, built
// from the settings field table; save (F9), exit (Esc) and the report
// messages.
#pragma once

#include "common/session.h"
#include "masters/params/parameters.h"

#include <QWidget>
#include <functional>
#include <map>
#include <string>

class QComboBox;
class QTabWidget;

namespace tarvex::masters::ui {

class PARAM1 : public QWidget {
    Q_OBJECT
public:
    // `current_exchange`: the main window's exchange.
    PARAM1(Session& s, const std::string& current_exchange, QWidget* parent = nullptr);

    // ShowPara: shows the exchange in Combo24.
    void ShowPara();
    // Command1_Click: saves.
    void Command1_Click();

    // Called with the STT mode after a save, to switch "STT Calculation".
    std::function<void(const std::string&)> on_stt_mode_saved;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* box(const std::string& control) const;
    std::string box_text(const std::string& control) const;
    void set_box(const std::string& control, const std::string& text);
    void left_box(const params::ParamField& f);

    Session& s_;
    QComboBox* Combo24 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::map<std::string, QWidget*> boxes_;
    params::ShownParameters shown_;
    bool checking_ = false;
};

}  // namespace tarvex::masters::ui
