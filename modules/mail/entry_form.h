#pragma once

// TfrmEPostaPridaj: one entry of the mail book added, corrected or viewed.
// The number is offered as the year's next; the shredding date is the date
// plus the filing mark's period; four fields are shown and required by the
// shared settings; six values are remembered per user for the next entry.

#include "framework/forms/entry_form.h"

class TfrmEPostaPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEPostaPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBCurrencyEdit* eDBRok;
    TIBCurrencyEdit* eDBCislo;
    QLabel* lblZaevidoval;
    TIBComboBox* eDBZaevidoval;
    TIBComboBox* eDBDruhPosty;
    QLabel* lblSposobOdoslania;
    TIBComboBox* eDBSposobOdoslania;
    TIBComboBox* eDBPostaZnacka;
    QToolButton* btnDBPostaZnacka;
    TIBDate* eDBDatum;
    TIBCurrencyEdit* eDBLehotaSkartacie;
    TIBDate* eDBDatumSkartacie;
    QLabel* lblAdresar;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBEdit* eDBOddelenie;
    TIBEdit* eDBPopis;
    TIBComboBox* eDBRegistraturnaZnacka;
    QLabel* lblNaseOddelenie;
    TIBComboBox* eDBNaseOddelenie;
    TIBMemo* eDBPoznamka;
    QLabel* lblStavOdoslania;
    TIBComboBox* eDBStavOdoslania;
    TIBCheckBox* eDBSkartovany;
    framework::LookupField* lookupPostaZnacka;
    framework::LookupField* lookupAdresar;

    void ClearAll() override;
    // The year's highest number plus one into the number field.
    void PriradCislo();
    // Shredding date = date + period in whole years.
    void DatumSkartaciePrepocitaj();
    // Adding: the chosen mark's period, then the shredding date.
    void eDBPostaZnackaExit();
    // A mark chosen in any way (typed, from the list, by its button) while
    // adding sets its period at once.
    void eDBPostaZnackaChange();
    // The partner's label follows the kind of post.
    void eDBDruhPostyChange();

    void done(int result) override;

protected:
    void Shown() override;
    // Adding: the number of the year shown (unless it was given for that
    // year already), the shown mark's period; always the shredding date.
    void DeriveValues() override;
    void SetParams(fb::Query& query) override;
    void SaveRefused(const QString& error) override;

private:
    struct Optional {
        QLabel* label;
        TIBComboBox* control;
        const char* column;
        bool visible;
        bool required;
    };
    QList<Optional> optionalFields() const;
    // The shown mark's period into the period field; false without a mark.
    bool takeMarksPeriod();

    // The year the number field was last given a number for; a number typed
    // by hand stays as long as the year does.
    int m_numberedYear = 0;
};
