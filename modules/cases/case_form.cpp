/*
 * CaseForm adds the rows that complaint and service forms share, in a fixed order, and calls the
 * CaseRows hooks at their places. It keeps three helpers: the day count, the serial number's
 * repeat count and the returned box. ClearAll, RecordRead and Shown refresh these helpers after
 * the framework has filled the fields. CheckControls adds the date checks after the framework's
 * own.
 */
#include "modules/cases/case_form.h"

#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "framework/forms/value_combos.h"
#include "modules/addresses/lookup.h"
#include "modules/cases/case_fields.h"
#include "modules/cases/case_history.h"
#include "modules/cases/serial_history.h"
#include "platform/fb/query.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace modules {

void CaseForm::AddCaseRows(CaseRows rows)
{
    // A copy is kept because ClearAll and CheckControls call expectedDays and legalDays later. r
    // refers to this stored copy.
    m_rows = std::move(rows);
    const CaseRows& r = m_rows;

    eDBDatum = AddDate(u"eDBDatum"_s, u"Dátum:"_s, u"DATUM"_s).Required();
    eDBDatumPredpokladany = AddDate(u"eDBDatumPredpokladany"_s, u"Predpokladaný dátum opravy:"_s,
                                    u"DATUM_PREDPOKLADANY"_s)
                                .Required();
    lblPocetDni = new QLabel(this);
    lblPocetDni->setObjectName(u"lblPocetDni"_s);
    Body()->addWidget(lblPocetDni, Body()->rowCount(), 1, 1, 2);
    // Created only after both date rows exist, because its constructor hooks their OnExit.
    pocetDni = new DayCountLabel(lblPocetDni, eDBDatum, eDBDatumPredpokladany, r.dayCountFormat,
                                 r.dayCountHidesWithoutDate, this);
    eDBTyp = AddValueList(u"eDBTyp"_s, r.typeCaption, u"TYP"_s, u"typ_opravy"_s, 50).Required();
    // Rows go in at Body()->rowCount(), so a hook's rows land exactly where it is called.
    if (r.afterType)
        r.afterType();
    eDBAdresar = AddCustomerRow(*this, database(), u"Zákazník:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);
    // The earlier products are read from Table, so Table must be set before this call.
    eDBPredmet = AddTextCombo(u"eDBPredmet"_s, u"Výrobok:"_s, u"PREDMET"_s,
                              framework::DistinctValuesCombo(database(), Table, u"predmet"_s, 75, {}, this), 75)
                     .Required();
    OfferEarlierValues(eDBPredmet, r.offerEarlierProducts);
    eDBPrislusenstvo = AddText(u"eDBPrislusenstvo"_s, u"Príslušenstvo:"_s, u"PRISLUSENSTVO"_s, 75);
    // A number claimed before shows at once: a defect that keeps coming back.
    lblReklamovane = new QLabel(this);
    lblReklamovane->setObjectName(u"lblReklamovane"_s);
    eDBCislo = AddText(u"eDBCislo"_s, u"Výrobné číslo:"_s, u"CISLO"_s, 75).After(lblReklamovane);
    eDBCislo->Trimmed = true;
    // Counts earlier uses of the serial number in Table.
    reklamovane = new RepeatCountLabel(lblReklamovane, eDBCislo, *this, Table, r.repeatFormat);
    if (r.beforeState)
        r.beforeState();
    btnHistoria = AddHistoryButton(*this, r.historyTable);
    // Placing it after btnHistoria puts the history button on the state row.
    eDBStav = AddCombo(u"eDBStav"_s, r.stateCaption, u"STAV"_s,
                       framework::ValueListCombo(database(), r.stateList, r.stateCondition, 50, this))
                  .Required()
                  .After(btnHistoria);

    const QString returned = u"Výrobok bol zákazníkovi vrátený:"_s;
    if (r.returnedOnARow) {
        // On its own row, with the caption at the side and the return date required.
        returnedBox = AddCheck(r.returnedBoxName, returned, u"VRATENE_ZAKAZNIKOVI"_s);
    } else {
        // The box carries the caption itself and spans columns 0 and 1 of a new row.
        returnedBox = new TIBCheckBox(returned, this);
        returnedBox->setObjectName(r.returnedBoxName);
        Body()->addWidget(returnedBox, Body()->rowCount(), 0, 1, 2);
        Bind(u"VRATENE_ZAKAZNIKOVI"_s, returnedBox);
    }
    // The date row binds no column; DATUM_VRATENIA is written through the BindValue below.
    eDBDatumVratenia = AddDate(u"eDBDatumVratenia"_s, u"Dátum vrátenia:"_s, {})
                           .Required(r.returnedOnARow)
                           .Label(lblDatumVratenia);
    // Stored only while ticked; read only when the case was returned (RecordRead).
    BindValue(u"DATUM_VRATENIA"_s, [this] { return vratene->StoredDate(); });
    if (!r.returnedOnARow) {
        // The rows below keep their place while the date is hidden.
        for (QWidget* w : {static_cast<QWidget*>(lblDatumVratenia), static_cast<QWidget*>(eDBDatumVratenia)}) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    }
    // Created last, once the box, label and date exist, because it connects to the box's toggled
    // signal.
    vratene = new ReturnedToCustomer(returnedBox, lblDatumVratenia, eDBDatumVratenia, this);
}

void CaseForm::ClearAll()
{
    // The base class clears first, then the defaults below overwrite its empty values.
    EntryForm::ClearAll();
    const QDate today = QDate::currentDate();
    eDBDatum->setDate(today);
    // With expectedDays giving 14, a new case expects its repair 14 days after today.
    eDBDatumPredpokladany->setDate(today.addDays(m_rows.expectedDays()));
    vratene->Reset();
    eDBStav->FindIt(0);
    pocetDni->Update();
}

void CaseForm::RecordRead(fb::Query& row)
{
    // The box already holds its bound column. Load copies the stored date only for a returned
    // case.
    vratene->Load(row.field(u"VRATENE_ZAKAZNIKOVI"_s).asVariant(), row.field(u"DATUM_VRATENIA"_s).asVariant());
    pocetDni->Update();
}

void CaseForm::Shown()
{
    // Refreshed here, once the widgets are shown, so hidden state and counts match the loaded
    // record.
    vratene->Sync();
    pocetDni->Update();
    reklamovane->Update();
    // A long customer name shows from its beginning.
    for (TIBComboBox* c : {eDBTyp, eDBAdresar, eDBPredmet, eDBStav})
        if (QLineEdit* edit = c->lineEdit())
            edit->setCursorPosition(0);
}

bool CaseForm::CheckControls()
{
    // || short-circuits, so the date checks run only when the framework's checks pass, and either
    // one refusing stops the save. Without a legalDays function the limit is 0 and no question is
    // asked.
    return EntryForm::CheckControls()
        || CaseDatesRefused(eDBDatum, eDBDatumPredpokladany, eDBDatumVratenia, vratene->StoredDate(),
                            m_rows.legalDays ? m_rows.legalDays() : 0);
}

} // namespace modules
