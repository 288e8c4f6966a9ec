#pragma once

// TfrmEDennik "Evidencia financií": the firm's cash book. Each entry is a
// document of a type, on a date, with a partner, a breakdown category and an
// amount received or paid; the status bar shows the count, both sums and the
// balance of what the list holds.

#include "framework/forms/list_window.h"

class TIBComboBox;
class TIBDate;
class TIBEdit;

class TfrmEDennik : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEDennik(fb::Database& db, QWidget* parent = nullptr);

    TIBComboBox* eDBDruhDokladu;
    TIBDate* eDBDatum;
    TIBDate* eDBDatum2;
    TIBComboBox* eDBAdresar;
    TIBComboBox* eDBClenenie;
    TIBEdit* eDBPopis;

    // The status-bar texts of a result, or of its one aggregate row (POCET
    // with the sums): count, received, paid, balance, and an empty fifth.
    static QStringList TotalsOf(const framework::DataSet& result);

    // The cash book of the filtered period (T): the dates of the filter only.
    void btnTlacClick() override;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};
