#pragma once

// The entry form of a customer case, a complaint or a service job: the rows
// both kinds hold, added by one call, and what those rows do when the form is
// cleared, reads a record, shows and checks before a save.
//
//   AddCaseRows({.historyTable = kHistoriaServis, ..., .beforeState = [this] { /* memo groups */ }});

#include "framework/forms/entry_form.h"

#include <functional>

class QPushButton;

namespace modules {

class DayCountLabel;
class RepeatCountLabel;
class ReturnedToCustomer;

// What sets one kind of case apart in the shared rows.
struct CaseRows {
    QString historyTable = {};  // kHistoriaReklamacie or kHistoriaServis
    QString dayCountFormat = {};
    bool dayCountHidesWithoutDate = false;
    QString typeCaption = {};
    bool offerEarlierProducts = false;
    QString repeatFormat = {};  // "Reklamované už %d×"
    QString stateList = {};     // the value list of the states, the part of it offered, the caption
    QString stateCondition = {};
    QString stateCaption = {};
    // The returned box on a row under its caption, the return date required;
    // else the box carries the caption and its date keeps its place while hidden.
    QString returnedBoxName = {};
    bool returnedOnARow = true;
    std::function<int()> expectedDays = {};  // a new case's expected date: today plus these days
    std::function<int()> legalDays = {};     // the legal limit of the expected date; none: no limit
    // The form's own rows: after the type, and between the serial number and the state.
    std::function<void()> afterType = {};
    std::function<void()> beforeState = {};
};

class CaseForm : public framework::EntryForm {
    Q_OBJECT

public:
    TIBDate* eDBDatum = nullptr;
    TIBDate* eDBDatumPredpokladany = nullptr;
    QLabel* lblPocetDni = nullptr;
    DayCountLabel* pocetDni = nullptr;
    TIBComboBox* eDBTyp = nullptr;
    TIBComboBox* eDBAdresar = nullptr;
    QToolButton* btnDBAdresar = nullptr;
    framework::LookupField* lookupAdresar = nullptr;
    TIBComboBox* eDBPredmet = nullptr;
    TIBEdit* eDBPrislusenstvo = nullptr;
    TIBEdit* eDBCislo = nullptr;
    QLabel* lblReklamovane = nullptr;  // how often the serial number came before, beside it
    RepeatCountLabel* reklamovane = nullptr;
    TIBComboBox* eDBStav = nullptr;
    QPushButton* btnHistoria = nullptr;  // the case's recorded changes (F9)
    TIBCheckBox* returnedBox = nullptr;
    QLabel* lblDatumVratenia = nullptr;
    TIBDate* eDBDatumVratenia = nullptr;
    ReturnedToCustomer* vratene = nullptr;

    void ClearAll() override;

protected:
    using EntryForm::EntryForm;

    // Creates, places and binds the shared rows with the form's own among them
    // (after Table is stated: the earlier products and serial numbers come from it).
    void AddCaseRows(CaseRows rows);

    void RecordRead(fb::Query& row) override;
    void Shown() override;
    bool CheckControls() override;

private:
    CaseRows m_rows;
};

} // namespace modules
