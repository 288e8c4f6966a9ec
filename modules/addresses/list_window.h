#pragma once

// TfrmCAdresar "Adresár": the customers and partners every other module hangs
// on. Opened from the main window, and as a chooser (Tag 1) from the forms
// that pick a customer.

#include "framework/forms/list_window.h"

class TfrmCAdresar : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmCAdresar(fb::Database& db, QWidget* parent = nullptr);

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};
