#pragma once

// TfrmEVyrobneCislaPridaj: one serial number added, corrected or viewed.
// Built for typing a whole delivery in a row: an add starts with the date,
// supplier, document and type of the previous add, remembered per user.

#include "framework/forms/entry_form.h"

#include <QDate>

class TfrmEVyrobneCislaPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEVyrobneCislaPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eDBDatum;
    TIBEdit* eDBDokladCislo;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBComboBox* eDBTyp;
    TIBEdit* eDBCislo;
    framework::LookupField* lookupAdresar;

    // The remembered date is a day number counted from this day (day 0).
    static QDate DayZero() { return QDate(1899, 12, 30); }

    void done(int result) override;

protected:
    void Shown() override;
    // A number already in the register for the same type asks first.
    bool CheckControls() override;

private:
    void rememberDelivery();
};
