#pragma once

#include "core/messages.h"

class QMessageBox;

namespace core {

// The presenter of the running program: real modal dialogs. Red and grey
// dialogs reopen where the user last left them (per-user store, keys
// "Software\Vermo\TRedMessageDlg" / "Software\Vermo\TGrayMessageDlg",
// values "Left" and "Top").
class DialogPresenter : public MessagePresenter {
public:
    int show(const MessageRequest& request) override;

    // Builds the dialog without showing it (the exception report and tests use it).
    static QMessageBox* createDialog(const MessageRequest& request);
    // The store key of a remembered dialog; empty for a plain one.
    static QString storeKey(MessageRequest::Style style);
};

} // namespace core
