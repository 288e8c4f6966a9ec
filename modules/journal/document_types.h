#pragma once

// TfrmCDruhyDokladov "Číselník druhov dokladov": the document types of the
// journal (receipt, invoice, ...), by abbreviation and name. Opened from the
// main window and, as a chooser (Tag 1), from the journal's entry form.
// TfrmCDruhyDokladovPridaj adds, corrects or views one type.

#include "framework/forms/entry_form.h"
#include "framework/forms/list_window.h"

class TfrmCDruhyDokladov : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmCDruhyDokladov(fb::Database& db, QWidget* parent = nullptr);

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};

class TfrmCDruhyDokladovPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmCDruhyDokladovPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBEdit* eDBSkratka;
    TIBEdit* eDBNazov;

protected:
};
