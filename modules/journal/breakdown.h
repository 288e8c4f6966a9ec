#pragma once

// TfrmCDennikClenenie "Číselník členenia financií": the categories the
// journal's entries are broken down into. A category may fix the kind of
// movement (income or expense) and carry a default description. Opened from
// the main window and, as a chooser (Tag 1), from the journal's entry form.
// TfrmCDennikCleneniePridaj adds, corrects or views one category.

#include "framework/forms/entry_form.h"
#include "framework/forms/list_window.h"

class TfrmCDennikClenenie : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmCDennikClenenie(fb::Database& db, QWidget* parent = nullptr);

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
    // Journal entries still naming a category lose it with the delete (no
    // key refuses it): the question says how many (ERR1068).
    QString DeleteQuestion() override;
};

class TfrmCDennikCleneniePridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmCDennikCleneniePridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBEdit* eNazov;
    TIBComboBox* eDruhPohybu;
    QLabel* lblPozor;
    TIBEdit* ePopis;

    void ClearAll() override;

protected:
    void RecordRead(fb::Query& row) override;
};
