#pragma once

// TfrmEReklamaciePridaj: one complaint added, corrected or viewed. F7 finds
// the product in the serial-number register and takes from there where and
// when it was bought.

#include "framework/forms/entry_form.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TIBCheckBox;
class TIBComboBox;
class TIBCurrencyEdit;
class TIBDate;
class TIBEdit;
class TIBMemo;

namespace framework {
class LookupField;
}

namespace modules {
class DayCountLabel;
class RepeatCountLabel;
class ReturnedToCustomer;
} // namespace modules

class TfrmEReklamaciePridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEReklamaciePridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eDBDatum;
    TIBDate* eDBDatumPredpokladany;
    QLabel* lblPocetDni;
    TIBComboBox* eDBTyp;
    TIBCurrencyEdit* eDBCena;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBComboBox* eDBPredmet;
    TIBEdit* eDBPrislusenstvo;
    TIBEdit* eDBCislo;
    QLabel* lblReklamovane;  // "Reklamované už %d×" beside the serial number
    modules::RepeatCountLabel* reklamovane;
    QGroupBox* gbZavada;
    TIBMemo* eDBZavada;
    TIBComboBox* eDBStav;
    QPushButton* btnHistoria;  // the case's recorded changes (F9)
    TIBCheckBox* eDBVratene;
    QLabel* lblDatumVratenia;
    TIBDate* eDBDatumVratenia;
    QGroupBox* gbOdoslane;
    TIBDate* eDBOdoslaneDatum;
    TKvoBtn* btnVyrobneCisla;
    TIBComboBox* eDBOdoslaneAdresar;
    QToolButton* btnDBOdoslaneAdresar;
    framework::LookupField* lookupAdresar;
    framework::LookupField* lookupOdoslaneAdresar;
    modules::DayCountLabel* pocetDni;
    modules::ReturnedToCustomer* vratene;

    void ClearAll() override;
    // The serial-number register as a chooser (the button, F7).
    void btnVyrobneCislaClick();

protected:
    void RecordRead(fb::Query& row) override;
    void Shown() override;
    bool CheckControls() override;
};
