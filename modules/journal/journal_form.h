#pragma once

// TfrmEDennikPridaj: one journal entry added, corrected, viewed or copied.
// The breakdown category decides which amount the entry takes: its kind of
// movement offers only "Príjem" (1) or only "Výdaj" (-1); without a kind the
// amount typed first decides. A hidden amount is stored as nothing, so an
// amount the category's kind hides is moved to the other column, with a word.

#include "framework/forms/entry_form.h"

class TfrmEDennikPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEDennikPridaj(fb::Database& db, QWidget* parent = nullptr);

    // Where the document type used last is remembered, beside the form's placement.
    static constexpr const char* kRememberedDruhDokladu = "eDBDruhDokladu.SKeyValue";
    // The largest amount the money columns hold (numeric(11,2)).
    static constexpr double kMaxAmount = 999999999.99;

    TIBComboBox* eDBDruhDokladu;
    QToolButton* btnDBDruhDokladu;
    TIBDate* eDBDatum;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBComboBox* eDBAdresar2;
    QToolButton* btnDBAdresar2;
    TIBComboBox* eDBClenenie;
    QToolButton* btnDBClenenie;
    TIBEdit* eDBPopis;
    QLabel* lblPrijem;
    TIBCurrencyEdit* eDBPrijem;
    QLabel* lblVydaj;
    TIBCurrencyEdit* eDBVydaj;
    QGroupBox* gbPoznamka;
    TIBMemo* eDBPoznamka;
    framework::LookupField* lookupDruhDokladu;
    framework::LookupField* lookupAdresar;
    framework::LookupField* lookupAdresar2;
    framework::LookupField* lookupClenenie;

    void ClearAll() override;
    void done(int result) override;

    // The category's kind of movement shows one amount; without one the amounts decide.
    void eDBClenenieChange();
    // Only while the category has no kind: a non-zero amount hides the other one.
    void eDBPrijemChange();
    // The category's default description fills an empty description.
    void eDBClenenieExit();

protected:
    void RecordRead(fb::Query& row) override;
    // An entry without any amount is refused (ERR1065).
    bool CheckControls() override;

private:
    void showAmounts(bool prijem, bool vydaj);
    // The category took away the amount of from: it goes to to when that is
    // empty (ERR1063), else it is dropped (ERR1064); the user is told either way.
    void moveAmount(TIBCurrencyEdit* from, TIBCurrencyEdit* to, const QString& kind);
    QVariant amount(const TIBCurrencyEdit* edit) const;

    bool m_reading = false;
    bool m_moved = false;
};
