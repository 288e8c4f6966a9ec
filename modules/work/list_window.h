#pragma once

// TfrmEVykony "Evidencia výkonov": priced work done for the customers, with
// the total of the listed work in the status bar and the per-customer
// summary on S.

#include "framework/forms/list_window.h"
#include "modules/work/filters.h"

class TfrmEVykony : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEVykony(fb::Database& db, QWidget* parent = nullptr);

    // The list name of the work entries in temp_spracuj.
    static constexpr const char* kListName = "F0ACD3B3-8646-4EF5";

    QAction* btnSuma;
    TIBDate* eDBDatum;
    TIBComboBox* eDruhPohybu;
    TIBComboBox* eDBAdresar;

    // The summary, modal, with a filter of its own.
    void btnSumaClick();

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};
