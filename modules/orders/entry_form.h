#pragma once

// TfrmEObjednavkyPridaj: one order (or note) added, corrected or viewed.

#include "framework/forms/entry_form.h"

class TfrmEObjednavkyPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEObjednavkyPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBComboBox* eDBTyp;
    QLabel* lblDatum;
    QWidget* pnlDatum;
    TIBDate* eDBDatum;
    TIBTime* eDBCas;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    QGroupBox* gbPopis;
    TIBMemo* eDBPopis;
    TIBComboBox* eDBStav;
    QLabel* lblPC;
    framework::LookupField* lookupAdresar;

    // The workstation name every save stores (cut to the column's 15 characters).
    QString ComputerName;

    void ClearAll() override;

protected:
    void RecordRead(fb::Query& row) override;
    void Shown() override;
};
