#pragma once

// TfrmEReklamaciePridaj: one complaint added, corrected or viewed. F7 finds
// the product in the serial-number register and takes from there where and
// when it was bought.

#include "modules/cases/case_form.h"

class TfrmEReklamaciePridaj : public modules::CaseForm {
    Q_OBJECT

public:
    explicit TfrmEReklamaciePridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBCurrencyEdit* eDBCena;
    QGroupBox* gbZavada;
    TIBMemo* eDBZavada;
    TIBCheckBox* eDBVratene;
    QGroupBox* gbOdoslane;
    TIBDate* eDBOdoslaneDatum;
    TKvoBtn* btnVyrobneCisla;
    TIBComboBox* eDBOdoslaneAdresar;
    QToolButton* btnDBOdoslaneAdresar;
    framework::LookupField* lookupOdoslaneAdresar;

    // The serial-number register as a chooser (the button, F7).
    void btnVyrobneCislaClick();

protected:
    void Shown() override;
};
