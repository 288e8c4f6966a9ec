#include "modules/service/entry_form.h"

#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/settings_store.h"
#include "framework/forms/value_combos.h"
#include "modules/addresses/lookup.h"
#include "modules/cases/case_fields.h"
#include "modules/cases/case_history.h"
#include "modules/cases/serial_history.h"
#include "platform/fb/query.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TfrmEServisPridaj::TfrmEServisPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmEServisPridaj"_s);
    CaptionAdd = u"Pridanie servisu"_s;
    CaptionEdit = u"Oprava servisu"_s;
    Table = u"servis"_s;
    ReadSql = {u"SELECT DATUM,ADRESAR,TYP,PREDMET,CISLO,POPIS,POZNAMKA,"_s,
               u"DATUM_VRATENIA,STAV,VRATENE_ZAKAZNIKOVI,PRISLUSENSTVO,"_s,
               u"DATUM_PREDPOKLADANY FROM SERVIS"_s,
               u"where jedin=:JEDIN"_s};
    InsertSql = {u"INSERT INTO SERVIS (JEDIN,DATUM,ADRESAR,TYP,PREDMET,"_s,
                 u"CISLO,POPIS,POZNAMKA,DATUM_VRATENIA,STAV,VRATENE_ZAKAZNIKOVI,"_s,
                 u"prislusenstvo,datum_predpokladany)"_s,
                 u"VALUES (:JEDIN,:DATUM,:ADRESAR,:TYP,:PREDMET,:CISLO,:POPIS,"_s,
                 u":POZNAMKA,:DATUM_VRATENIA,:STAV,:VRATENE_ZAKAZNIKOVI,"_s,
                 u":PRISLUSENSTVO,:DATUM_PREDPOKLADANY)"_s};
    UpdateSql = {u"UPDATE SERVIS SET DATUM=:DATUM,ADRESAR=:ADRESAR,TYP=:TYP,"_s,
                 u"PREDMET=:PREDMET,CISLO=:CISLO,POPIS=:POPIS,POZNAMKA=:POZNAMKA,"_s,
                 u"DATUM_VRATENIA=:DATUM_VRATENIA,STAV=:STAV,"_s,
                 u"VRATENE_ZAKAZNIKOVI=:VRATENE_ZAKAZNIKOVI,"_s,
                 u"PRISLUSENSTVO=:PRISLUSENSTVO,DATUM_PREDPOKLADANY=:DATUM_PREDPOKLADANY"_s,
                 u"WHERE JEDIN=:JEDIN"_s};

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
    pocetDni = new modules::DayCountLabel(lblPocetDni, eDBDatum, eDBDatumPredpokladany,
                                            u"Predpokladaný počet dní opravy: %d"_s, false, this);

    eDBTyp = framework::ValueListCombo(db, u"typ_opravy"_s, {}, 50, this);
    eDBTyp->setObjectName(u"eDBTyp"_s);
    eDBTyp->setRequired(true);
    AddRow(u"Typ opravy:"_s, eDBTyp);

    const modules::CustomerRow customer = modules::AddCustomerRow(*this, db, u"Zákazník:"_s);
    eDBAdresar = customer.combo;
    btnDBAdresar = customer.button;
    lookupAdresar = customer.lookup;

    eDBPredmet = framework::DistinctValuesCombo(db, u"servis"_s, u"predmet"_s, 75, {}, this);
    eDBPredmet->setObjectName(u"eDBPredmet"_s);
    eDBPredmet->setRequired(true);
    modules::OfferEarlierValues(eDBPredmet, ProgramSettings.SERVIS_VYROBOK_COMBO);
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
    reklamovane = new modules::RepeatCountLabel(lblReklamovane, eDBCislo, *this, u"servis"_s, u"V servise už %d×"_s);

    eDBPopis = new TIBMemo;
    eDBPopis->setObjectName(u"eDBPopis"_s);
    gbPopis = AddMemoGroup(u" Popis závady:                                 (Ctrl+Enter=nový riadok) "_s, eDBPopis,
                           80, false);
    gbPopis->setObjectName(u"gbPopis"_s);

    eDBPoznamka = new TIBMemo;
    eDBPoznamka->setObjectName(u"eDBPoznamka"_s);
    gbPoznamka = AddMemoGroup(u" Poznámka:                                 (Ctrl+Enter=nový riadok) "_s,
                              eDBPoznamka, 60, false);
    gbPoznamka->setObjectName(u"gbPoznamka"_s);

    eDBStav = framework::ValueListCombo(db, u"stav_servisu"_s, {}, 50, this);
    eDBStav->setObjectName(u"eDBStav"_s);
    eDBStav->setRequired(true);
    btnHistoria = modules::AddHistoryButton(*this, modules::kHistoriaServis);
    AddRow(u"Stav opravy:"_s, eDBStav, btnHistoria);

    chkVrateneZakaznikovi = new TIBCheckBox(u"Výrobok bol zákazníkovi vrátený:"_s, this);
    chkVrateneZakaznikovi->setObjectName(u"chkVrateneZakaznikovi"_s);
    Body()->addWidget(chkVrateneZakaznikovi, Body()->rowCount(), 0, 1, 2);

    eDBDatumVratenia = new TIBDate(this);
    eDBDatumVratenia->setObjectName(u"eDBDatumVratenia"_s);
    lblDatumVratenia = AddRow(u"Dátum vrátenia:"_s, eDBDatumVratenia);
    // The rows below keep their place while the date is hidden.
    for (QWidget* w : {static_cast<QWidget*>(lblDatumVratenia), static_cast<QWidget*>(eDBDatumVratenia)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    vratene = new modules::ReturnedToCustomer(chkVrateneZakaznikovi, lblDatumVratenia, eDBDatumVratenia, this);

    Bind(u"DATUM"_s, eDBDatum);
    Bind(u"DATUM_PREDPOKLADANY"_s, eDBDatumPredpokladany);
    Bind(u"TYP"_s, eDBTyp);
    Bind(u"ADRESAR"_s, eDBAdresar);
    BindText(u"PREDMET"_s, eDBPredmet, 75);
    Bind(u"PRISLUSENSTVO"_s, eDBPrislusenstvo, 75);
    Bind(u"CISLO"_s, eDBCislo, 75);
    Bind(u"POPIS"_s, eDBPopis);
    Bind(u"POZNAMKA"_s, eDBPoznamka);
    Bind(u"STAV"_s, eDBStav);
    Bind(u"VRATENE_ZAKAZNIKOVI"_s, chkVrateneZakaznikovi);
    // A date left behind an unticked box is not a return.
    BindValue(u"DATUM_VRATENIA"_s, [this] { return vratene->StoredDate(); });

    ValidationOrder = {eDBAdresar, eDBDatum, eDBCislo, eDBStav, eDBDatumVratenia,
                       eDBTyp, eDBPrislusenstvo, eDBDatumPredpokladany, eDBPredmet};
    TabOrder({eDBDatum, eDBDatumPredpokladany, eDBTyp, eDBAdresar, eDBPredmet, eDBPrislusenstvo, eDBCislo,
              eDBPopis, eDBPoznamka, eDBStav, chkVrateneZakaznikovi, eDBDatumVratenia});
}

void TfrmEServisPridaj::ClearAll()
{
    EntryForm::ClearAll();
    const QDate today = QDate::currentDate();
    eDBDatum->setDate(today);
    eDBDatumPredpokladany->setDate(today.addDays(ProgramSettings.SERVIS_DATUM_PREDPOKLADANY));
    vratene->Reset();
    eDBStav->FindIt(0);
    pocetDni->Update();
}

void TfrmEServisPridaj::Shown()
{
    reklamovane->Update();
    // A long customer name shows from its beginning.
    for (TIBComboBox* c : {eDBTyp, eDBAdresar, eDBPredmet, eDBStav})
        if (QLineEdit* edit = c->lineEdit())
            edit->setCursorPosition(0);
}

bool TfrmEServisPridaj::CheckControls()
{
    return EntryForm::CheckControls()
        || modules::CaseDatesRefused(eDBDatum, eDBDatumPredpokladany, eDBDatumVratenia, vratene->StoredDate(), 0);
}

void TfrmEServisPridaj::RecordRead(fb::Query& row)
{
    vratene->Load(row.field(u"VRATENE_ZAKAZNIKOVI"_s).asVariant(), row.field(u"DATUM_VRATENIA"_s).asVariant());
    pocetDni->Update();
}
