/*
 * Defines the serial-number entry form: the constructor sets its SQL and fields, Shown prepares
 * each showing, CheckControls warns about a duplicate number, and done remembers the delivery.
 * When an add closes, its date, supplier, document number and type are stored through
 * RememberValue, and Shown reads them back for the next add, so typing a delivery repeats only the
 * number. The date is stored as a count of days from DayZero and turned back into a date the same
 * way.
 */
#include "modules/serials/entry_form.h"

#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/validated_edit.h"
#include "core/kvo_unit.h"
#include "core/settings_store.h"
#include "core/unit_of_work.h"
#include "framework/forms/list_window_support.h"
#include "modules/addresses/lookup.h"
#include "modules/serials/combos.h"
#include "platform/fb/query.h"

#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

const QString kDatum = u"eDBDatum"_s;
const QString kAdresar = u"eDBAdresar"_s;
const QString kDokladCislo = u"eDBDokladCislo"_s;
const QString kTyp = u"eDBTyp"_s;

} // namespace

TfrmEVyrobneCislaPridaj::TfrmEVyrobneCislaPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmEVyrobneCislaPridaj"_s);
    CaptionAdd = u"Pridanie výrobného čísla"_s;
    CaptionEdit = u"Oprava výrobného čísla"_s;
    Table = u"vyrobne_cisla"_s;
    // DATUM, TYP, CISLO and DOKLAD_CISLO are the field names the controls below are bound to.
    ReadSql = {u"select datum,adresar,typ,cislo,doklad_cislo"_s, u"from vyrobne_cisla where jedin=:JEDIN"_s};
    InsertSql = {u"insert into vyrobne_cisla (jedin,datum,adresar,typ,cislo,doklad_cislo)"_s,
                 u"VALUES (:JEDIN,:DATUM,:ADRESAR,:TYP,:CISLO,:DOKLAD_CISLO)"_s};
    UpdateSql = {u"UPDATE vyrobne_cisla SET DATUM=:DATUM,ADRESAR=:ADRESAR,"_s,
                 u"TYP=:TYP,CISLO=:CISLO,DOKLAD_CISLO=:DOKLAD_CISLO WHERE JEDIN=:JEDIN"_s};

    eDBDatum = AddDate(kDatum, u"Dátum:"_s, u"DATUM"_s).Required();
    eDBDokladCislo = AddText(kDokladCislo, u"Doklad číslo:"_s, u"DOKLAD_CISLO"_s, 25);
    eDBAdresar = modules::AddCustomerRow(*this, db, u"Dodávateľ:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);
    eDBTyp = AddTextCombo(kTyp, u"Typ:"_s, u"TYP"_s, modules::serials::TypCombo(db, this, 75)).Required();
    eDBCislo = AddText(u"eDBCislo"_s, u"Výrobné číslo:"_s, u"CISLO"_s, 75).Required();
    eDBCislo->Trimmed = true;
    ValidationOrder = {eDBAdresar, eDBDatum, eDBTyp, eDBCislo, eDBDokladCislo};
    // A delivery repeats all but the number.
    FocusAfterNext = eDBCislo;
}

void TfrmEVyrobneCislaPridaj::Shown()
{
    // Only types of recent deliveries are offered; an older one may still be typed.
    const int days = ProgramSettings.VYR_CISLA_TYPDNI;
    // With VYR_CISLA_TYPDNI = 30 the combo only offers types with datum>= current_date-30; with 0
    // or less the condition is dropped and every type is offered.
    eDBTyp->SWhere = days > 0 ? u"datum>= current_date-%1"_s.arg(days) : QString();
    // Edit and view keep the record's values; only an add takes the remembered ones.
    if (Tag != framework::emAdd)
        return;
    const QVariant day = framework::RememberedValue(this, kDatum);
    // The remembered day count goes back through DayZero (1 gives 31.12.1899); a missing or empty
    // value gives today.
    eDBDatum->setDate(day.isValid() && !day.toString().isEmpty() ? DayZero().addDays(day.toLongLong())
                                                                : QDate::currentDate());
    const QVariant adresar = framework::RememberedValue(this, kAdresar);
    // Without a remembered key the supplier is cleared, so nothing chosen in an earlier showing
    // stays.
    if (adresar.isValid() && !adresar.toString().isEmpty())
        eDBAdresar->FindIt(adresar.toLongLong());
    else
        eDBAdresar->Clear();
    eDBDokladCislo->setText(framework::RememberedValue(this, kDokladCislo).toString());
    eDBTyp->setEditText(framework::RememberedValue(this, kTyp).toString());
    // Shows the beginning of a long supplier name.
    if (QLineEdit* edit = eDBAdresar->lineEdit())
        edit->setCursorPosition(0);
}

bool TfrmEVyrobneCislaPridaj::CheckControls()
{
    // True means the save stops: a failed base check skips the duplicate query.
    if (EntryForm::CheckControls())
        return true;
    const QString cislo = eDBCislo->text().trimmed();
    const QString typ = eDBTyp->currentText().trimmed();
    QString earlier;
    // If the query fails, the save stops as well.
    const bool read = core::RunUnitOfWork(transaction(), [&] {
        // Blanks and letter case never made two numbers different.
        fb::Query q(database(), transaction());
        // Trim and upper on the stored values match the trimmed parameters regardless of case and
        // blanks. JEDIN excludes the record itself, and first 1 with order by datum returns the
        // earliest entry.
        q.sql = QStringList{u"select first 1 a.datum,b.nazov_uplny from vyrobne_cisla a"_s,
                            u"left join adresar b on b.jedin=a.adresar"_s,
                            u"where upper(trim(a.cislo))=upper(:CISLO) and upper(trim(a.typ))=upper(:TYP)"_s,
                            u"and a.jedin<>:JEDIN order by a.datum"_s};
        q.setParam(u"CISLO"_s, cislo);
        q.setParam(u"TYP"_s, typ);
        q.setParam(u"JEDIN"_s, RecordId);
        q.execute();
        if (!q.eof())
            earlier = u"%1, %2"_s.arg(q.field(0).asDate().toString(u"dd.MM.yyyy"_s), q.field(1).asString());
        q.close();
    });
    if (!read)
        return true;
    if (earlier.isEmpty())
        return false;
    const QString question = u"Výrobné číslo %1 typu %2 je už v evidencii (%3). Pokračovať?"_s.arg(cislo, typ, earlier);
    // No is the default; only Yes lets the duplicate be saved.
    if (GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) == mrYes)
        return false;
    // On No, the focus goes to the number so it can be changed.
    eDBCislo->setFocus(Qt::OtherFocusReason);
    return true;
}

void TfrmEVyrobneCislaPridaj::done(int result)
{
    // Every close of an add remembers the delivery, Cancel included.
    if (Tag == framework::emAdd)
        rememberDelivery();
    EntryForm::done(result);
}

void TfrmEVyrobneCislaPridaj::rememberDelivery()
{
    // Only a valid date is stored, as a day count (31.12.1899 is stored as 1).
    const QVariant datum = eDBDatum->Date();
    if (!datum.isNull() && datum.toDate().isValid())
        framework::RememberValue(this, kDatum, DayZero().daysTo(datum.toDate()));
    // Blank fields do not overwrite what was remembered before, so the previous value survives for
    // the next add.
    if (!eDBDokladCislo->text().trimmed().isEmpty())
        framework::RememberValue(this, kDokladCislo, eDBDokladCislo->text());
    if (!eDBTyp->currentText().trimmed().isEmpty())
        framework::RememberValue(this, kTyp, eDBTyp->currentText());
    // The supplier key is stored only when one is chosen.
    const QVariant adresar = eDBAdresar->GetSKeyValue();
    if (!adresar.isNull() && adresar.isValid())
        framework::RememberValue(this, kAdresar, adresar);
}
