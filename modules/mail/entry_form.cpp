#include "modules/mail/entry_form.h"

#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/kvo_unit.h"
#include "core/settings_store.h"
#include "core/unit_of_work.h"
#include "framework/forms/value_combos.h"
#include "modules/addresses/lookup.h"
#include "modules/filing_marks/lookup.h"
#include "platform/fb/query.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

TIBCurrencyEdit* wholeNumber(const QString& name, int digits, double maxValue, QWidget* parent)
{
    auto* e = new TIBCurrencyEdit(parent);
    e->setObjectName(name);
    e->setDecimals(0);
    e->setMaxLength(digits);
    e->MaxValue = maxValue;
    e->AllowNegative = false;
    e->setFixedWidth(16 + 11 * digits);
    return e;
}

// A text-history combo over one column of the mail book: any text is taken.
// The texts used so far are read along the column's index.
TIBComboBox* history(fb::Database& db, const QString& name, const QString& column, int length, QWidget* parent)
{
    TIBComboBox* c = framework::IndexedValuesCombo(db, u"posta"_s, column, length, parent);
    c->setObjectName(name);
    c->setMinimumWidth(260);
    return c;
}

// A row: the control, then a note after it.
QWidget* withNote(QWidget* control, const QString& note, QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    control->setParent(w);
    row->addWidget(control);
    if (!note.isEmpty())
        row->addWidget(new QLabel(note, w));
    row->addStretch();
    return w;
}

bool hasText(const TIBComboBox* c)
{
    return !c->currentText().trimmed().isEmpty();
}

} // namespace

TfrmEPostaPridaj::TfrmEPostaPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmEPostaPridaj"_s);
    CaptionAdd = u"Pridanie pošty"_s;
    CaptionEdit = u"Oprava pošty"_s;
    Table = u"posta"_s;
    ReadSql = {u"SELECT ROK,CISLO,DRUH_POSTY,POSTA_ZNACKA,DATUM,"_s,
               u"DATUM_SKARTACIE,LEHOTA_SKARTACIE,ADRESAR,ODDELENIE,"_s,
               u"POPIS,REGISTRATURNA_ZNACKA,POZNAMKA,STAV_ODOSLANIA,"_s,
               u"SPOSOB_ODOSLANIA,NASE_ODDELENIE,ZAEVIDOVAL,SKARTOVANY"_s,
               u"FROM POSTA where jedin=:JEDIN"_s};
    InsertSql = {u"INSERT INTO POSTA (JEDIN,ROK,CISLO,DRUH_POSTY,POSTA_ZNACKA,"_s,
                 u"DATUM,DATUM_SKARTACIE,LEHOTA_SKARTACIE,ADRESAR,ODDELENIE,"_s,
                 u"POPIS,REGISTRATURNA_ZNACKA,POZNAMKA,STAV_ODOSLANIA,"_s,
                 u"SPOSOB_ODOSLANIA,NASE_ODDELENIE,ZAEVIDOVAL,SKARTOVANY)"_s,
                 u"VALUES (:JEDIN,:ROK,"_s,
                 u":CISLO,:DRUH_POSTY,:POSTA_ZNACKA,:DATUM,:DATUM_SKARTACIE,"_s,
                 u":LEHOTA_SKARTACIE,:ADRESAR,:ODDELENIE,:POPIS,"_s,
                 u":REGISTRATURNA_ZNACKA,:POZNAMKA,:STAV_ODOSLANIA,:SPOSOB_ODOSLANIA,"_s,
                 u":NASE_ODDELENIE,:ZAEVIDOVAL,:SKARTOVANY)"_s};
    UpdateSql = {u"UPDATE POSTA SET ROK=:ROK,CISLO=:CISLO,"_s,
                 u"DRUH_POSTY=:DRUH_POSTY,POSTA_ZNACKA=:POSTA_ZNACKA,DATUM=:DATUM,"_s,
                 u"DATUM_SKARTACIE=:DATUM_SKARTACIE,LEHOTA_SKARTACIE=:LEHOTA_SKARTACIE,"_s,
                 u"ADRESAR=:ADRESAR,ODDELENIE=:ODDELENIE,POPIS=:POPIS,"_s,
                 u"REGISTRATURNA_ZNACKA=:REGISTRATURNA_ZNACKA,POZNAMKA=:POZNAMKA,"_s,
                 u"STAV_ODOSLANIA=:STAV_ODOSLANIA,SPOSOB_ODOSLANIA=:SPOSOB_ODOSLANIA,"_s,
                 u"NASE_ODDELENIE=:NASE_ODDELENIE,ZAEVIDOVAL=:ZAEVIDOVAL,"_s,
                 u"SKARTOVANY=:SKARTOVANY WHERE JEDIN=:JEDIN"_s};

    // Year / number on one row.
    auto* rokCislo = new QWidget(this);
    eDBRok = wholeNumber(u"eDBRok"_s, 4, 9999, rokCislo);
    eDBRok->setRequired(true);
    eDBCislo = wholeNumber(u"eDBCislo"_s, 6, 0, rokCislo);
    eDBCislo->setRequired(true);
    auto* rc = new QHBoxLayout(rokCislo);
    rc->setContentsMargins(0, 0, 0, 0);
    rc->addWidget(eDBRok);
    rc->addWidget(new QLabel(u"/"_s, rokCislo));
    rc->addWidget(eDBCislo);
    rc->addStretch();
    AddRow(u"Rok / p.č.:"_s, rokCislo)->setBuddy(eDBRok);

    eDBZaevidoval = history(db, u"eDBZaevidoval"_s, u"zaevidoval"_s, 75, this);
    lblZaevidoval = AddRow(u"Zaevidoval:"_s, eDBZaevidoval);

    eDBDruhPosty = framework::ValueListCombo(db, u"druh_posty"_s, {}, 50, this);
    eDBDruhPosty->setObjectName(u"eDBDruhPosty"_s);
    eDBDruhPosty->setRequired(true);
    AddRow(u"Druh pošty:"_s, eDBDruhPosty);

    eDBSposobOdoslania = history(db, u"eDBSposobOdoslania"_s, u"sposob_odoslania"_s, 25, this);
    lblSposobOdoslania = AddRow(u"Spôsob odoslania:"_s, eDBSposobOdoslania);

    eDBPostaZnacka = modules::FilingMarkCombo(db, this);
    eDBPostaZnacka->setObjectName(u"eDBPostaZnacka"_s);
    eDBPostaZnacka->setRequired(true);
    btnDBPostaZnacka = AddPickButton(u"Výber zo zoznamu ukladacích značiek"_s);
    btnDBPostaZnacka->setObjectName(u"btnDBPostaZnacka"_s);
    AddRow(u"Ukladacia značka:"_s, eDBPostaZnacka, btnDBPostaZnacka);
    lookupPostaZnacka = AddLookup(eDBPostaZnacka, btnDBPostaZnacka, modules::PostaZnackyLookup(db));
    // Marks are not added from here: a text naming none is the plain "not in the list".
    eDBPostaZnacka->SNotFoundErrorText = 1019;

    eDBDatum = new TIBDate(this);
    eDBDatum->setObjectName(u"eDBDatum"_s);
    eDBDatum->setRequired(true);
    AddRow(u"Dátum:"_s, eDBDatum);

    eDBLehotaSkartacie = wholeNumber(u"eDBLehotaSkartacie"_s, 3, 9999, nullptr);
    eDBLehotaSkartacie->setRequired(true);
    AddRow(u"Lehota skartácie:"_s, withNote(eDBLehotaSkartacie, u"rokov"_s, this))->setBuddy(eDBLehotaSkartacie);

    eDBDatumSkartacie = new TIBDate(this);
    eDBDatumSkartacie->setObjectName(u"eDBDatumSkartacie"_s);
    eDBDatumSkartacie->setRequired(true);
    eDBDatumSkartacie->setReadOnly(true);
    eDBDatumSkartacie->setFocusPolicy(Qt::ClickFocus);
    AddRow(u"Dátum skartácie:"_s, eDBDatumSkartacie);

    eDBAdresar = modules::AddCustomerRow(*this, db, u"Zákazník:"_s).Button(btnDBAdresar).Lookup(lookupAdresar).Label(lblAdresar);

    eDBOddelenie = new TIBEdit(this);
    eDBOddelenie->setObjectName(u"eDBOddelenie"_s);
    eDBOddelenie->setMaxLength(75);
    AddRow(u"Oddelenie:"_s, eDBOddelenie);

    eDBPopis = new TIBEdit(this);
    eDBPopis->setObjectName(u"eDBPopis"_s);
    eDBPopis->setMaxLength(75);
    eDBPopis->setRequired(true);
    AddRow(u"Popis:"_s, eDBPopis);

    eDBRegistraturnaZnacka = history(db, u"eDBRegistraturnaZnacka"_s, u"registraturna_znacka"_s, 25, this);
    eDBRegistraturnaZnacka->setRequired(true);
    AddRow(u"Registratúrna značka:"_s, eDBRegistraturnaZnacka);

    eDBNaseOddelenie = history(db, u"eDBNaseOddelenie"_s, u"nase_oddelenie"_s, 75, this);
    lblNaseOddelenie = AddRow(u"Naše oddelenie:"_s, eDBNaseOddelenie);

    eDBPoznamka = new TIBMemo;
    eDBPoznamka->setObjectName(u"eDBPoznamka"_s);
    AddMemoGroup(u"Poznámka:"_s, eDBPoznamka, 70);

    eDBStavOdoslania = framework::ValueListCombo(db, u"stav_odoslania"_s, {}, 50, this);
    eDBStavOdoslania->setObjectName(u"eDBStavOdoslania"_s);
    lblStavOdoslania = AddRow(u"Stav odoslania:"_s, eDBStavOdoslania);

    eDBSkartovany = new TIBCheckBox(this);
    eDBSkartovany->setObjectName(u"eDBSkartovany"_s);
    AddRow(u"Skartovaný záznam:"_s, eDBSkartovany);

    Bind(u"ROK"_s, eDBRok);
    Bind(u"CISLO"_s, eDBCislo);
    BindText(u"ZAEVIDOVAL"_s, eDBZaevidoval, 75);
    Bind(u"DRUH_POSTY"_s, eDBDruhPosty);
    BindText(u"SPOSOB_ODOSLANIA"_s, eDBSposobOdoslania, 25);
    Bind(u"POSTA_ZNACKA"_s, eDBPostaZnacka);
    Bind(u"DATUM"_s, eDBDatum);
    Bind(u"LEHOTA_SKARTACIE"_s, eDBLehotaSkartacie);
    Bind(u"DATUM_SKARTACIE"_s, eDBDatumSkartacie);
    Bind(u"ADRESAR"_s, eDBAdresar);
    Bind(u"ODDELENIE"_s, eDBOddelenie);
    Bind(u"POPIS"_s, eDBPopis);
    BindText(u"REGISTRATURNA_ZNACKA"_s, eDBRegistraturnaZnacka, 25);
    BindText(u"NASE_ODDELENIE"_s, eDBNaseOddelenie, 75);
    Bind(u"POZNAMKA"_s, eDBPoznamka);
    Bind(u"STAV_ODOSLANIA"_s, eDBStavOdoslania);
    Bind(u"SKARTOVANY"_s, eDBSkartovany);

    ValidationOrder = {eDBOddelenie, eDBAdresar, eDBDruhPosty, eDBRok, eDBCislo, eDBDatum, eDBPostaZnacka,
                       eDBLehotaSkartacie, eDBDatumSkartacie, eDBPopis, eDBRegistraturnaZnacka, eDBStavOdoslania,
                       eDBNaseOddelenie, eDBZaevidoval, eDBSposobOdoslania};
    TabOrder({eDBRok, eDBCislo, eDBZaevidoval, eDBDruhPosty, eDBSposobOdoslania, eDBPostaZnacka, eDBDatum,
              eDBLehotaSkartacie, eDBDatumSkartacie, eDBAdresar, eDBOddelenie, eDBPopis, eDBRegistraturnaZnacka,
              eDBNaseOddelenie, eDBPoznamka, eDBStavOdoslania, eDBSkartovany});

    eDBRok->OnExit = [this](QObject*) {
        if (Tag == framework::emAdd)
            PriradCislo();
    };
    eDBDatum->OnExit = [this](QObject*) { DatumSkartaciePrepocitaj(); };
    eDBLehotaSkartacie->OnExit = [this](QObject*) {
        if (!eDBLehotaSkartacie->ReadOnly())
            DatumSkartaciePrepocitaj();
    };
    eDBPostaZnacka->OnExit = [this](QObject*) { eDBPostaZnackaExit(); };
    eDBPostaZnacka->OnChange = [this](QObject*) { eDBPostaZnackaChange(); };
    eDBDruhPosty->OnChange = [this](QObject*) { eDBDruhPostyChange(); };
    eDBStavOdoslania->OnChange = [this](QObject*) { eDBDruhPostyChange(); };
}

QList<TfrmEPostaPridaj::Optional> TfrmEPostaPridaj::optionalFields() const
{
    const auto& s = ProgramSettings;
    return {{lblZaevidoval, eDBZaevidoval, "ZAEVIDOVAL", s.POSTA_ZAEVIDOVAL_VISIBLE, s.POSTA_ZAEVIDOVAL_REQUIRED},
            {lblSposobOdoslania, eDBSposobOdoslania, "SPOSOB_ODOSLANIA", s.POSTA_SPOSOB_ODOSLANIA_VISIBLE,
             s.POSTA_SPOSOB_ODOSLANIA_REQUIRED},
            {lblNaseOddelenie, eDBNaseOddelenie, "NASE_ODDELENIE", s.POSTA_NASE_ODDELENIE_VISIBLE,
             s.POSTA_NASE_ODDELENIE_REQUIRED},
            {lblStavOdoslania, eDBStavOdoslania, "STAV_ODOSLANIA", s.POSTA_STAV_ODOSLANIA_VISIBLE,
             s.POSTA_STAV_ODOSLANIA_REQUIRED}};
}

void TfrmEPostaPridaj::ClearAll()
{
    // Within a series of additions the shredded box stays as the last entry left it.
    const bool skartovany = eDBSkartovany->isChecked();
    EntryForm::ClearAll();
    eDBSkartovany->setChecked(skartovany);

    eDBRok->setAsInteger(QDate::currentDate().year());
    eDBCislo->setText(QString());
    eDBZaevidoval->setEditText(framework::RememberedValue(this, u"eDBZaevidoval.Text"_s, QString()).toString());
    eDBDruhPosty->FindIt(framework::RememberedValue(this, u"eDBDruhPosty.SKeyValue"_s, 1).toInt());
    eDBSposobOdoslania->setEditText(
        framework::RememberedValue(this, u"eDBSposobOdoslania.Text"_s, QString()).toString());
    const int znacka = framework::RememberedValue(this, u"eDBPostaZnacka.SKeyValue"_s, 0).toInt();
    if (znacka != 0)
        eDBPostaZnacka->FindIt(znacka);
    eDBDatum->setDate(QDate::currentDate());
    eDBLehotaSkartacie->setText(QString());
    eDBDatumSkartacie->setDate(QDate::currentDate());
    eDBNaseOddelenie->setEditText(framework::RememberedValue(this, u"eDBNaseOddelenie.Text"_s, QString()).toString());
    eDBStavOdoslania->FindIt(framework::RememberedValue(this, u"eDBStavOdoslania.SKeyValue"_s, 2).toInt());
    lblAdresar->setText(u"Zákazník:"_s);
    eDBDruhPostyChange();
}

void TfrmEPostaPridaj::PriradCislo()
{
    const int rok = eDBRok->AsInteger();
    core::RunUnitOfWork(transaction(), [&] {
        fb::Query query(database(), transaction());
        query.sql = {u"select max(cislo) from posta where rok=:ROK"_s};
        query.setParam(u"ROK"_s, rok);
        query.execute();
        // A year without entries reads as 0: its first entry is 1.
        if (!query.eof()) {
            eDBCislo->setAsInteger(int(query.field(0).asInt64()) + 1);
            m_numberedYear = rok;
        }
        query.close();
    });
}

void TfrmEPostaPridaj::DatumSkartaciePrepocitaj()
{
    // Without a date there is nothing to count from; the required check reports it.
    const QDate datum = eDBDatum->Date().toDate();
    if (!datum.isValid())
        return;
    eDBDatumSkartacie->setDate(AddYear(eDBLehotaSkartacie->AsInteger(), datum));
}

bool TfrmEPostaPridaj::takeMarksPeriod()
{
    const QVariant lehota = eDBPostaZnacka->GetSKeyValue2();
    if (eDBPostaZnacka->GetSKeyValue().isNull() || lehota.isNull() || !lehota.isValid())
        return false;
    eDBLehotaSkartacie->setAsInteger(int(lehota.toDouble()));
    return true;
}

void TfrmEPostaPridaj::eDBPostaZnackaExit()
{
    // A correction keeps the period it was filed with; the mark sets it only for new post.
    if (Tag == framework::emAdd && takeMarksPeriod())
        DatumSkartaciePrepocitaj();
}

void TfrmEPostaPridaj::eDBPostaZnackaChange()
{
    // While typing, the box may still hold the keys of the row before; the
    // exit and the save take the period again from the row finally shown.
    eDBPostaZnackaExit();
}

void TfrmEPostaPridaj::DeriveValues()
{
    if (Tag == framework::emAdd) {
        if (eDBRok->AsInteger() != m_numberedYear)
            PriradCislo();
        takeMarksPeriod();
    }
    DatumSkartaciePrepocitaj();
}

void TfrmEPostaPridaj::eDBDruhPostyChange()
{
    const QVariant druh = eDBDruhPosty->GetSKeyValue();
    if (druh.isNull() || !druh.isValid())
        return;
    lblAdresar->setText(druh.toInt() == 1 ? u"Odosielateľ:"_s : u"Adresát:"_s);
}

void TfrmEPostaPridaj::Shown()
{
    const bool adding = Tag == framework::emAdd;
    for (const Optional& o : optionalFields()) {
        const bool stavOdoslania = o.control == eDBStavOdoslania;
        const bool stored = !adding && (stavOdoslania ? !eDBStavOdoslania->GetSKeyValue().isNull() : hasText(o.control));
        bool visible = o.visible;
        if (stored)
            visible = true;
        else if (adding && stavOdoslania && eDBStavOdoslania->GetSKeyValue().toInt() == 1)
            visible = false;  // post only registered has no sending state yet
        ShowBySetting(o.label, o.control, visible, o.visible && o.required);
    }
    // The period is the mark's while adding; a correction may change it.
    const bool editing = Tag == framework::emEdit;
    eDBLehotaSkartacie->setReadOnly(!editing);
    eDBLehotaSkartacie->setFocusPolicy(editing ? Qt::StrongFocus : Qt::ClickFocus);
    if (adding) {
        PriradCislo();
        eDBPostaZnackaExit();
    }
    eDBDruhPostyChange();
}

void TfrmEPostaPridaj::SetParams(fb::Query& query)
{
    // A field the settings hide stores nothing.
    for (const Optional& o : optionalFields())
        if (o.control->isHidden())
            query.setParam(QString::fromLatin1(o.column), QVariant());
}

void TfrmEPostaPridaj::SaveRefused(const QString& error)
{
    if (!error.contains(u"UK_POSTA_ROK_CISLO"_s, Qt::CaseInsensitive))
        return;
    // Another workstation took the number meanwhile: offer the next free one.
    if (GrayMessagedlg(u"Chcete priradiť nové poradové číslo?"_s, mtConfirmation, mbYes | mbNo, 0, mrYes) == mrYes)
        PriradCislo();
    eDBRok->setFocus(Qt::OtherFocusReason);
}

void TfrmEPostaPridaj::done(int result)
{
    if (Tag == framework::emAdd && (result == mrOk || result == mrRetry)) {
        auto remember = [this](const char* name, const QVariant& value) {
            framework::RememberValue(this, QString::fromLatin1(name), value);
        };
        if (!eDBZaevidoval->isHidden())
            remember("eDBZaevidoval.Text", eDBZaevidoval->currentText());
        if (!eDBDruhPosty->GetSKeyValue().isNull())
            remember("eDBDruhPosty.SKeyValue", eDBDruhPosty->GetSKeyValue());
        if (!eDBSposobOdoslania->isHidden())
            remember("eDBSposobOdoslania.Text", eDBSposobOdoslania->currentText());
        if (!eDBPostaZnacka->GetSKeyValue().isNull())
            remember("eDBPostaZnacka.SKeyValue", eDBPostaZnacka->GetSKeyValue());
        if (!eDBNaseOddelenie->isHidden())
            remember("eDBNaseOddelenie.Text", eDBNaseOddelenie->currentText());
        if (!eDBStavOdoslania->isHidden() && !eDBStavOdoslania->GetSKeyValue().isNull())
            remember("eDBStavOdoslania.SKeyValue", eDBStavOdoslania->GetSKeyValue());
    }
    EntryForm::done(result);
}
