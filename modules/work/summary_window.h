#pragma once

// TfrmEVykonySumarne "Sumárne zobrazenie výkonov": the work per customer
// (first and last date, the sum of quantity times unit price) under a filter
// of its own, which is what the firm invoices from.

#include "framework/forms/list_window.h"

class TIBComboBox;
class TIBDate;

class TfrmEVykonySumarne : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEVykonySumarne(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eDBDatum;
    TIBComboBox* eDruhPohybu;
    TIBComboBox* eDBAdresar;

    // The list's conditions under the summary's select and group by.
    framework::ListQuery BuildQuery() const override;
};
