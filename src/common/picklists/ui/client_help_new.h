// The multi-client pick list: the client list with an "Add" button on every
// row and a "Client List" of the codes chosen so far. "Finish" hands back
// the SelectedClients slots; Enter on a row hands back that one client as
// the client pick list does; Exit and Esc hand back nothing.
#pragma once

#include "common/picklists/client_selection.h"
#include "common/ui/pick_list.h"

#include <optional>

class QComboBox;
class QLabel;

namespace tarvex::ui {

struct ClientHelpNewResult {
    std::optional<picklists::PickResult> client;       // Enter on a row: client, v_name
    std::optional<picklists::SelectedClients> selected; // "Finish"
};

class ClientHelpNew : public PickListDialog {
    Q_OBJECT
public:
    explicit ClientHelpNew(Session& s, QWidget* parent = nullptr);

    static std::optional<ClientHelpNewResult> pick(QWidget* parent, Session& s);

    // Adds the client code of a grid row to the "Client List"; false, with
    // the reason shown, when the list refuses it.
    bool add_row(int row);
    void finish();
    void clear_list();
    const picklists::ClientSelection& selection() const { return selection_; }
    std::optional<ClientHelpNewResult> outcome() const;

protected:
    void after_fill() override;

private:
    picklists::ClientSelection selection_;
    std::optional<picklists::SelectedClients> finished_;
    QComboBox* list_box_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace tarvex::ui
