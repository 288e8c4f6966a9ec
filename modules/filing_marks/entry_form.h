#pragma once

// TfrmCPostaZnackyPridaj: one filing mark added, corrected or viewed.

#include "framework/forms/entry_form.h"

class TfrmCPostaZnackyPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmCPostaZnackyPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBEdit* eDBSkratka;
    TIBEdit* eDBNazov;
    TIBCurrencyEdit* eDBLehota;

protected:
};
