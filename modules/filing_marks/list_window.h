#pragma once

// TfrmCPostaZnacky "Číselník ukladacích značiek": the filing marks of the
// mail book with their retention periods. Opened from the main window, and
// as a chooser (Tag 1) from the mail entry form.

#include "framework/forms/list_window.h"

class TfrmCPostaZnacky : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmCPostaZnacky(fb::Database& db, QWidget* parent = nullptr);

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};
