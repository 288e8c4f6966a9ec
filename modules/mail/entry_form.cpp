/*
 * Adds, corrects or shows one mail-book entry. The constructor sets the read, insert and update
 * SQL over POSTA, builds the rows with each control bound to its column, and wires exit and change
 * handlers. ClearAll prepares a new entry from values that done remembered per user; Shown applies
 * the settings of four optional fields, keeps the period read-only unless editing, and while
 * adding numbers the entry and takes the mark's period. DeriveValues renumbers when the year
 * changed and recomputes the shredding date; SetParams stores null for hidden optional fields, and
 * SaveRefused handles a number already taken. PriradCislo and DeriveValues share m_numberedYear.
 */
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
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// A text-history combo over one column of the mail book: any text is taken.
// The texts used so far are read along the column's index.
TIBComboBox* history(fb::Database& db, const QString& column, int length, QWidget* parent)
{
    TIBComboBox* c = framework::IndexedValuesCombo(db, u"posta"_s, column, length, parent);
    c->setMinimumWidth(260);
    return c;
}

bool hasText(const TIBComboBox* c)
{
    // Text of spaces only counts as empty.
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
    // The parameter names match the columns the controls below are bound to; SetParams later
    // overrides those of hidden optional fields.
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

    AddLine(u"Rok / p.č.:"_s, [&] {
        eDBRok = AddWholeNumber(u"eDBRok"_s, {}, u"ROK"_s, 4, 9999).Required();
        eDBCislo = AddWholeNumber(u"eDBCislo"_s, u"/"_s, u"CISLO"_s, 6, 0).Required();
    });
    eDBZaevidoval = AddTextCombo(u"eDBZaevidoval"_s, u"Zaevidoval:"_s, u"ZAEVIDOVAL"_s,
                                 history(db, u"zaevidoval"_s, 75, this), 75)
                        .Label(lblZaevidoval);
    eDBDruhPosty = AddValueList(u"eDBDruhPosty"_s, u"Druh pošty:"_s, u"DRUH_POSTY"_s, u"druh_posty"_s, 50).Required();
    eDBSposobOdoslania = AddTextCombo(u"eDBSposobOdoslania"_s, u"Spôsob odoslania:"_s, u"SPOSOB_ODOSLANIA"_s,
                                      history(db, u"sposob_odoslania"_s, 25, this), 25)
                             .Label(lblSposobOdoslania);
    // The mark row's second key value is the mark's period, which takeMarksPeriod reads.
    eDBPostaZnacka = AddLookupRow(u"eDBPostaZnacka"_s, u"Ukladacia značka:"_s, u"POSTA_ZNACKA"_s,
                                  modules::FilingMarkCombo(db, this), modules::PostaZnackyLookup(db),
                                  u"Výber zo zoznamu ukladacích značiek"_s)
                         .Required()
                         .Button(btnDBPostaZnacka)
                         .Lookup(lookupPostaZnacka);
    // Marks are not added from here: a text naming none is the plain "not in the list".
    eDBPostaZnacka->SNotFoundErrorText = 1019;
    eDBDatum = AddDate(u"eDBDatum"_s, u"Dátum:"_s, u"DATUM"_s).Required();
    AddLine(u"Lehota skartácie:"_s, [&] {
        eDBLehotaSkartacie = AddWholeNumber(u"eDBLehotaSkartacie"_s, {}, u"LEHOTA_SKARTACIE"_s, 3, 9999).Required();
    }, u"rokov"_s);
    // Derived from date and period, so it is read-only and skipped by tabbing.
    eDBDatumSkartacie = AddDate(u"eDBDatumSkartacie"_s, u"Dátum skartácie:"_s, u"DATUM_SKARTACIE"_s)
                            .Required()
                            .ReadOnly()
                            .Focus(Qt::ClickFocus);
    eDBAdresar = modules::AddCustomerRow(*this, db, u"Zákazník:"_s)
                     .Button(btnDBAdresar)
                     .Lookup(lookupAdresar)
                     .Label(lblAdresar);
    eDBOddelenie = AddText(u"eDBOddelenie"_s, u"Oddelenie:"_s, u"ODDELENIE"_s, 75);
    eDBPopis = AddText(u"eDBPopis"_s, u"Popis:"_s, u"POPIS"_s, 75).Required();
    eDBRegistraturnaZnacka = AddTextCombo(u"eDBRegistraturnaZnacka"_s, u"Registratúrna značka:"_s,
                                          u"REGISTRATURNA_ZNACKA"_s,
                                          history(db, u"registraturna_znacka"_s, 25, this), 25)
                                 .Required();
    eDBNaseOddelenie = AddTextCombo(u"eDBNaseOddelenie"_s, u"Naše oddelenie:"_s, u"NASE_ODDELENIE"_s,
                                    history(db, u"nase_oddelenie"_s, 75, this), 75)
                           .Label(lblNaseOddelenie);
    eDBPoznamka = AddMemo(u"eDBPoznamka"_s, u"Poznámka:"_s, u"POZNAMKA"_s, 70);
    eDBStavOdoslania = AddValueList(u"eDBStavOdoslania"_s, u"Stav odoslania:"_s, u"STAV_ODOSLANIA"_s,
                                    u"stav_odoslania"_s, 50)
                           .Label(lblStavOdoslania);
    eDBSkartovany = AddCheck(u"eDBSkartovany"_s, u"Skartovaný záznam:"_s, u"SKARTOVANY"_s);

    ValidationOrder = {eDBOddelenie, eDBAdresar, eDBDruhPosty, eDBRok, eDBCislo, eDBDatum, eDBPostaZnacka,
                       eDBLehotaSkartacie, eDBDatumSkartacie, eDBPopis, eDBRegistraturnaZnacka, eDBStavOdoslania,
                       eDBNaseOddelenie, eDBZaevidoval, eDBSposobOdoslania};

    // Every exit from the year while adding renumbers, even with the year unchanged, replacing a
    // number typed by hand.
    eDBRok->OnExit = [this](QObject*) {
        if (Tag == framework::emAdd)
            PriradCislo();
    };
    eDBDatum->OnExit = [this](QObject*) { DatumSkartaciePrepocitaj(); };
    // Shown makes the period editable only when correcting; while adding the mark's exit
    // recomputes instead.
    eDBLehotaSkartacie->OnExit = [this](QObject*) {
        if (!eDBLehotaSkartacie->ReadOnly())
            DatumSkartaciePrepocitaj();
    };
    eDBPostaZnacka->OnExit = [this](QObject*) { eDBPostaZnackaExit(); };
    eDBPostaZnacka->OnChange = [this](QObject*) { eDBPostaZnackaChange(); };
    eDBDruhPosty->OnChange = [this](QObject*) { eDBDruhPostyChange(); };
    // Both changes only relabel the partner from the kind of post.
    eDBStavOdoslania->OnChange = [this](QObject*) { eDBDruhPostyChange(); };
}

QList<TfrmEPostaPridaj::Optional> TfrmEPostaPridaj::optionalFields() const
{
    // Each optional field pairs its label, control and column with its visible and required
    // settings.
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

    // The number stays empty here; Shown fills it through PriradCislo.
    eDBRok->setAsInteger(QDate::currentDate().year());
    eDBCislo->setText(QString());
    eDBZaevidoval->setEditText(framework::RememberedValue(this, u"eDBZaevidoval.Text"_s, QString()).toString());
    // Kind 1 is the default when nothing is remembered, which eDBDruhPostyChange labels as the
    // sender.
    eDBDruhPosty->FindIt(framework::RememberedValue(this, u"eDBDruhPosty.SKeyValue"_s, 1).toInt());
    eDBSposobOdoslania->setEditText(
        framework::RememberedValue(this, u"eDBSposobOdoslania.Text"_s, QString()).toString());
    // A remembered 0 means no mark, so the mark box stays empty.
    const int znacka = framework::RememberedValue(this, u"eDBPostaZnacka.SKeyValue"_s, 0).toInt();
    if (znacka != 0)
        eDBPostaZnacka->FindIt(znacka);
    eDBDatum->setDate(QDate::currentDate());
    // The period stays empty and the shredding date today until a mark supplies the period.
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
    // The query runs inside the form's own transaction.
    core::RunUnitOfWork(transaction(), [&] {
        fb::Query query(database(), transaction());
        query.sql = {u"select max(cislo) from posta where rok=:ROK"_s};
        query.setParam(u"ROK"_s, rok);
        query.execute();
        // A year without entries reads as 0: its first entry is 1.
        if (!query.eof()) {
            eDBCislo->setAsInteger(int(query.field(0).asInt64()) + 1);
            // The year is recorded only once a number was given, so DeriveValues can tell whether
            // the year changed since.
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
    // Whole years onto the date: 15.03.2024 with a period of 10 gives 15.03.2034.
    eDBDatumSkartacie->setDate(AddYear(eDBLehotaSkartacie->AsInteger(), datum));
}

bool TfrmEPostaPridaj::takeMarksPeriod()
{
    // Without a mark key or with a null period the field is left as is; the period is read as a
    // double and truncated, so 5.0 becomes 5.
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
    // Renumbering only on a changed year keeps a number typed by hand: numbered for 2024, still
    // 2024, the number stays; changed to 2025, the next 2025 number replaces it.
    if (Tag == framework::emAdd) {
        if (eDBRok->AsInteger() != m_numberedYear)
            PriradCislo();
        // Retaking the period drops one left from a row shown briefly while typing.
        takeMarksPeriod();
    }
    // Also when correcting, so a changed date or period reaches the shredding date.
    DatumSkartaciePrepocitaj();
}

void TfrmEPostaPridaj::eDBDruhPostyChange()
{
    const QVariant druh = eDBDruhPosty->GetSKeyValue();
    // With no kind chosen the label stays as it was.
    if (druh.isNull() || !druh.isValid())
        return;
    // Kind 1 labels the partner as sender, any other kind as addressee.
    lblAdresar->setText(druh.toInt() == 1 ? u"Odosielateľ:"_s : u"Adresát:"_s);
}

void TfrmEPostaPridaj::Shown()
{
    const bool adding = Tag == framework::emAdd;
    for (const Optional& o : optionalFields()) {
        const bool stavOdoslania = o.control == eDBStavOdoslania;
        // When correcting or viewing, a stored value (a key for the sending state, non-blank text
        // for the rest) forces the field visible, because SetParams stores null for hidden fields
        // and would erase it on save.
        const bool stored = !adding && (stavOdoslania ? !eDBStavOdoslania->GetSKeyValue().isNull() : hasText(o.control));
        bool visible = o.visible;
        if (stored)
            visible = true;
        else if (adding && stavOdoslania && eDBStavOdoslania->GetSKeyValue().toInt() == 1)
            visible = false;  // post only registered has no sending state yet
        // A field forced visible by a stored value is required only if the settings both show and
        // require it.
        ShowBySetting(o.label, o.control, visible, o.visible && o.required);
    }
    // The period is the mark's while adding; a correction may change it.
    const bool editing = Tag == framework::emEdit;
    // Read-only both while adding and while viewing.
    eDBLehotaSkartacie->setReadOnly(!editing);
    eDBLehotaSkartacie->setFocusPolicy(editing ? Qt::StrongFocus : Qt::ClickFocus);
    // Each time the form is shown for adding, the number and the mark's period are taken afresh.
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
    // Only the clash on the unique year and number is handled here; any other error is left as it
    // is.
    if (!error.contains(u"UK_POSTA_ROK_CISLO"_s, Qt::CaseInsensitive))
        return;
    // Another workstation took the number meanwhile: offer the next free one.
    if (GrayMessagedlg(u"Chcete priradiť nové poradové číslo?"_s, mtConfirmation, mbYes | mbNo, 0, mrYes) == mrYes)
        PriradCislo();
    eDBRok->setFocus(Qt::OtherFocusReason);
}

void TfrmEPostaPridaj::done(int result)
{
    // Values are remembered only when an addition ends with mrOk or mrRetry.
    if (Tag == framework::emAdd && (result == mrOk || result == mrRetry)) {
        auto remember = [this](const char* name, const QVariant& value) {
            framework::RememberValue(this, QString::fromLatin1(name), value);
        };
        // Hidden fields and unset keys are not remembered, so an earlier remembered value survives
        // them.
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
    // The base class closes the dialog after the values are remembered.
    EntryForm::done(result);
}
