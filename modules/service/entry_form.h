#pragma once

// TfrmEServisPridaj: one service job added, corrected or viewed.

#include "modules/cases/case_form.h"

class TfrmEServisPridaj : public modules::CaseForm {
    Q_OBJECT

public:
    explicit TfrmEServisPridaj(fb::Database& db, QWidget* parent = nullptr);

    QGroupBox* gbPopis;
    TIBMemo* eDBPopis;
    QGroupBox* gbPoznamka;
    TIBMemo* eDBPoznamka;
    TIBCheckBox* chkVrateneZakaznikovi;
};
