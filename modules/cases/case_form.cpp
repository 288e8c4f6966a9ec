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
    m_rows = std::move(rows);
    const CaseRows& r = m_rows;

    eDBDatum = new TIBDate(this);
    eDBDatum->setObjectName(u"eDBDatum"_s);
    eDBDatum->setRequired(true);
    AddRow(u"Dátum:"_s, eDBDatum);

    eDBDatumPredpokladany = new TIBDate(this);
    eDBDatumPredpokladany->setObjectName(u"eDBDatumPredpokladany"_s);
    eDBDatumPredpokladany->setRequired(true);
    AddRow(u"Predpokladaný dátum opravy:"_s, eDBDatumPredpokladany);

    lblPocetDni = new QLabel(this);
    lblPocetDni->setObjectName(u"lblPocetDni"_s);
    Body()->addWidget(lblPocetDni, Body()->rowCount(), 1, 1, 2);
    pocetDni = new DayCountLabel(lblPocetDni, eDBDatum, eDBDatumPredpokladany, r.dayCountFormat,
                                 r.dayCountHidesWithoutDate, this);

    eDBTyp = framework::ValueListCombo(database(), u"typ_opravy"_s, {}, 50, this);
    eDBTyp->setObjectName(u"eDBTyp"_s);
    eDBTyp->setRequired(true);
    AddRow(r.typeCaption, eDBTyp);
    if (r.afterType)
        r.afterType();

    eDBAdresar = AddCustomerRow(*this, database(), u"Zákazník:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);

    eDBPredmet = framework::DistinctValuesCombo(database(), Table, u"predmet"_s, 75, {}, this);
    eDBPredmet->setObjectName(u"eDBPredmet"_s);
    eDBPredmet->setRequired(true);
    OfferEarlierValues(eDBPredmet, r.offerEarlierProducts);
    AddRow(u"Výrobok:"_s, eDBPredmet);

    eDBPrislusenstvo = new TIBEdit(this);
    eDBPrislusenstvo->setObjectName(u"eDBPrislusenstvo"_s);
    eDBPrislusenstvo->setMaxLength(75);
    AddRow(u"Príslušenstvo:"_s, eDBPrislusenstvo);

    eDBCislo = new TIBEdit(this);
    eDBCislo->setObjectName(u"eDBCislo"_s);
    eDBCislo->setMaxLength(75);
    eDBCislo->Trimmed = true;
    // A number claimed before shows at once: a defect that keeps coming back.
    lblReklamovane = new QLabel(this);
    lblReklamovane->setObjectName(u"lblReklamovane"_s);
    AddRow(u"Výrobné číslo:"_s, eDBCislo, lblReklamovane);
    reklamovane = new RepeatCountLabel(lblReklamovane, eDBCislo, *this, Table, r.repeatFormat);
    if (r.beforeState)
        r.beforeState();

    eDBStav = framework::ValueListCombo(database(), r.stateList, r.stateCondition, 50, this);
    eDBStav->setObjectName(u"eDBStav"_s);
    eDBStav->setRequired(true);
    btnHistoria = AddHistoryButton(*this, r.historyTable);
    AddRow(r.stateCaption, eDBStav, btnHistoria);

    const QString returned = u"Výrobok bol zákazníkovi vrátený:"_s;
    if (r.returnedOnARow) {
        returnedBox = new TIBCheckBox(this);
        AddRow(returned, returnedBox);
    } else {
        returnedBox = new TIBCheckBox(returned, this);
        Body()->addWidget(returnedBox, Body()->rowCount(), 0, 1, 2);
    }
    returnedBox->setObjectName(r.returnedBoxName);
    eDBDatumVratenia = new TIBDate(this);
    eDBDatumVratenia->setObjectName(u"eDBDatumVratenia"_s);
    eDBDatumVratenia->setRequired(r.returnedOnARow);
    lblDatumVratenia = AddRow(u"Dátum vrátenia:"_s, eDBDatumVratenia);
    if (!r.returnedOnARow) {
        // The rows below keep their place while the date is hidden.
        for (QWidget* w : {static_cast<QWidget*>(lblDatumVratenia), static_cast<QWidget*>(eDBDatumVratenia)}) {
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
        }
    }
    vratene = new ReturnedToCustomer(returnedBox, lblDatumVratenia, eDBDatumVratenia, this);

    Bind(u"DATUM"_s, eDBDatum);
    Bind(u"DATUM_PREDPOKLADANY"_s, eDBDatumPredpokladany);
    Bind(u"TYP"_s, eDBTyp);
    BindText(u"PREDMET"_s, eDBPredmet, 75);
    Bind(u"PRISLUSENSTVO"_s, eDBPrislusenstvo, 75);
    Bind(u"CISLO"_s, eDBCislo, 75);
    Bind(u"STAV"_s, eDBStav);
    Bind(u"VRATENE_ZAKAZNIKOVI"_s, returnedBox);
    // Stored only while ticked; read only when the case was returned (RecordRead).
    BindValue(u"DATUM_VRATENIA"_s, [this] { return vratene->StoredDate(); });
}

void CaseForm::ClearAll()
{
    EntryForm::ClearAll();
    const QDate today = QDate::currentDate();
    eDBDatum->setDate(today);
    eDBDatumPredpokladany->setDate(today.addDays(m_rows.expectedDays()));
    vratene->Reset();
    eDBStav->FindIt(0);
    pocetDni->Update();
}

void CaseForm::RecordRead(fb::Query& row)
{
    vratene->Load(row.field(u"VRATENE_ZAKAZNIKOVI"_s).asVariant(), row.field(u"DATUM_VRATENIA"_s).asVariant());
    pocetDni->Update();
}

void CaseForm::Shown()
{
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
    return EntryForm::CheckControls()
        || CaseDatesRefused(eDBDatum, eDBDatumPredpokladany, eDBDatumVratenia, vratene->StoredDate(),
                            m_rows.legalDays ? m_rows.legalDays() : 0);
}

} // namespace modules
