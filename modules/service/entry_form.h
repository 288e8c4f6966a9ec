#pragma once

// TfrmEServisPridaj: one service job added, corrected or viewed.

#include "framework/forms/entry_form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TIBCheckBox;
class TIBComboBox;
class TIBDate;
class TIBEdit;
class TIBMemo;

namespace framework {
class LookupField;
} // namespace framework

namespace modules {
class DayCountLabel;
class RepeatCountLabel;
class ReturnedToCustomer;
} // namespace modules

class TfrmEServisPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEServisPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eDBDatum;
    TIBDate* eDBDatumPredpokladany;
    QLabel* lblPocetDni;
    TIBComboBox* eDBTyp;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBComboBox* eDBPredmet;
    TIBEdit* eDBPrislusenstvo;
    TIBEdit* eDBCislo;
    QLabel* lblReklamovane;  // "Reklamované už %d×" beside the serial number
    modules::RepeatCountLabel* reklamovane;
    QGroupBox* gbPopis;
    TIBMemo* eDBPopis;
    QGroupBox* gbPoznamka;
    TIBMemo* eDBPoznamka;
    TIBComboBox* eDBStav;
    QPushButton* btnHistoria;  // the job's recorded changes (F9)
    TIBCheckBox* chkVrateneZakaznikovi;
    QLabel* lblDatumVratenia;
    TIBDate* eDBDatumVratenia;
    framework::LookupField* lookupAdresar;
    modules::DayCountLabel* pocetDni;
    modules::ReturnedToCustomer* vratene;

    void ClearAll() override;

protected:
    void RecordRead(fb::Query& row) override;
    void Shown() override;
    bool CheckControls() override;
};
