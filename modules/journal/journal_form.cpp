#include "modules/journal/journal_form.h"

#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/validated_edit.h"
#include "core/kvo_unit.h"
#include "framework/forms/list_window_support.h"
#include "framework/forms/lookup_field.h"
#include "modules/addresses/lookup.h"
#include "modules/journal/lookups.h"
#include "platform/fb/query.h"

#include <QDate>
#include <QLabel>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// "Členenie „%1“ je pre %2: suma %3 sa presunula zo stĺpca %4 do stĺpca %5."
constexpr int kAmountMoved = 1063;
// "… suma %3 zo stĺpca %4 sa nezapíše, lebo stĺpec %5 už má sumu %6."
constexpr int kAmountDropped = 1064;
// "Zadajte sumu príjmu alebo výdaja. …"
constexpr int kNoAmount = 1065;

// A cash book takes amounts received or paid, never below zero, and no more
// than the column holds.
framework::FieldRow<TIBCurrencyEdit> amountField(framework::FieldRow<TIBCurrencyEdit> row)
{
    return row.NoNegative().Set(&TIBCurrencyEdit::setMoneyColor, true);
}

} // namespace

TfrmEDennikPridaj::TfrmEDennikPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmEDennikPridaj"_s);
    CaptionAdd = u"Pridanie záznamu"_s;
    CaptionEdit = u"Oprava záznamu"_s;
    CaptionView = u"Zobrazenie záznamu"_s;
    CaptionCopy = u"Kópia záznamu"_s;
    Table = u"dennik"_s;
    ReadSql = {u"SELECT DRUH_DOKLADU,DATUM,ADRESAR,ADRESAR2,CLENENIE,"_s,
               u"POPIS,PRIJEM,VYDAJ,POZNAMKA FROM DENNIK"_s, u"where jedin=:JEDIN"_s};
    InsertSql = {u"INSERT INTO DENNIK (JEDIN,DRUH_DOKLADU,DATUM,ADRESAR,"_s,
                 u"ADRESAR2,CLENENIE,POPIS,PRIJEM,VYDAJ,POZNAMKA)"_s,
                 u"VALUES (:JEDIN,:DRUH_DOKLADU,:DATUM,:ADRESAR,:ADRESAR2,"_s,
                 u":CLENENIE,:POPIS,:PRIJEM,:VYDAJ,:POZNAMKA);"_s};
    UpdateSql = {u"UPDATE DENNIK SET DRUH_DOKLADU=:DRUH_DOKLADU,"_s,
                 u"DATUM=:DATUM,ADRESAR=:ADRESAR,ADRESAR2=:ADRESAR2,"_s,
                 u"CLENENIE=:CLENENIE,POPIS=:POPIS,PRIJEM=:PRIJEM,"_s,
                 u"VYDAJ=:VYDAJ,POZNAMKA=:POZNAMKA WHERE JEDIN=:JEDIN"_s};

    using namespace modules::journal;
    eDBDruhDokladu = AddLookupRow(u"eDBDruhDokladu"_s, u"Druh dokladu:"_s, u"DRUH_DOKLADU"_s, DruhDokladuCombo(db, this),
                                  DruhyDokladovLookup(db))
                         .Required()
                         .Width(260)
                         .Button(btnDBDruhDokladu)
                         .Lookup(lookupDruhDokladu);
    eDBDatum = AddDate(u"eDBDatum"_s, u"Dátum:"_s, u"DATUM"_s).Required();
    eDBAdresar = modules::AddCustomerRow(*this, db, u"Partner:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);
    eDBAdresar2 = AddLookupRow(u"eDBAdresar2"_s, u"Sprostredkovateľ:"_s, u"ADRESAR2"_s,
                               modules::CustomerCombo(db, this, 75), modules::AdresarLookup(db))
                      .Width(420)
                      .Button(btnDBAdresar2)
                      .Lookup(lookupAdresar2);
    eDBClenenie = AddLookupRow(u"eDBClenenie"_s, u"Členenie:"_s, u"CLENENIE"_s, ClenenieCombo(db, this, true),
                               ClenenieLookup(db))
                      .Required()
                      .Width(260)
                      .Button(btnDBClenenie)
                      .Lookup(lookupClenenie);
    // Nothing is added to these two lists from here: a name they do not hold is an error.
    eDBDruhDokladu->SNotFoundErrorText = 1019;
    eDBClenenie->SNotFoundErrorText = 1019;
    eDBPopis = AddText(u"eDBPopis"_s, u"Popis:"_s, u"POPIS"_s, 50).Width(360);
    eDBPrijem = amountField(AddAmount(u"eDBPrijem"_s, u"Príjem"_s, {}, kMaxAmount)).Label(lblPrijem);
    eDBVydaj = amountField(AddAmount(u"eDBVydaj"_s, u"Výdaj"_s, {}, kMaxAmount)).Label(lblVydaj);
    for (QWidget* w : {static_cast<QWidget*>(lblPrijem), static_cast<QWidget*>(eDBPrijem),
                       static_cast<QWidget*>(lblVydaj), static_cast<QWidget*>(eDBVydaj)}) {
        // The form keeps its size while an amount comes and goes.
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    eDBPoznamka = AddMemo(u"eDBPoznamka"_s, u"&Poznámka:"_s, u"POZNAMKA"_s).Group(gbPoznamka, u"gbPoznamka"_s);
    // Read in RecordRead; written only while shown.
    BindValue(u"PRIJEM"_s, [this] { return amount(eDBPrijem); });
    BindValue(u"VYDAJ"_s, [this] { return amount(eDBVydaj); });
    ValidationOrder = {eDBPopis, eDBAdresar, eDBAdresar2, eDBDruhDokladu, eDBDatum, eDBClenenie, eDBPrijem, eDBVydaj};

    eDBClenenie->OnChange = [this](QObject*) { eDBClenenieChange(); };
    eDBClenenie->OnExit = [this](QObject*) {
        // A name typed is looked up after its change event: the kind applies
        // once the row is known.
        eDBClenenieChange();
        eDBClenenieExit();
    };
    eDBPrijem->OnChange = [this](QObject*) { eDBPrijemChange(); };
    eDBVydaj->OnChange = [this](QObject*) { eDBPrijemChange(); };
}

QVariant TfrmEDennikPridaj::amount(const TIBCurrencyEdit* edit) const
{
    if (edit->isHidden())
        return {};
    // The text as typed, to the hundredth, so no binary rounding reaches the column.
    return QVariant(edit->formatted(edit->Value()));
}

void TfrmEDennikPridaj::showAmounts(bool prijem, bool vydaj)
{
    lblPrijem->setVisible(prijem);
    eDBPrijem->setVisible(prijem);
    lblVydaj->setVisible(vydaj);
    eDBVydaj->setVisible(vydaj);
}

void TfrmEDennikPridaj::eDBClenenieChange()
{
    const QVariant kind = eDBClenenie->GetSKeyValue().isNull() ? QVariant() : eDBClenenie->GetSKeyValue2();
    if (kind.isNull() || !kind.isValid()) {
        eDBPrijemChange();
        return;
    }
    if (kind.toInt() == 1) {
        moveAmount(eDBVydaj, eDBPrijem, u"príjmy"_s);
        showAmounts(true, false);
    } else if (kind.toInt() == -1) {
        moveAmount(eDBPrijem, eDBVydaj, u"výdaje"_s);
        showAmounts(false, true);
    }
}

void TfrmEDennikPridaj::moveAmount(TIBCurrencyEdit* from, TIBCurrencyEdit* to, const QString& kind)
{
    if (m_reading || from->Value() == 0)
        return;
    const QString fromText = from->formatted(from->Value());
    const QString fromName = from == eDBPrijem ? u"Príjem"_s : u"Výdaj"_s;
    const QString toName = to == eDBPrijem ? u"Príjem"_s : u"Výdaj"_s;
    const QString category = eDBClenenie->currentText();
    m_moved = true;
    if (to->Value() == 0) {
        to->setValue(from->Value());
        from->Clear();
        ErrorMessage(kAmountMoved, mtInformation, QStringList{category, kind, fromText, fromName, toName});
    } else {
        const QString toText = to->formatted(to->Value());
        from->Clear();
        ErrorMessage(kAmountDropped, mtWarning, QStringList{category, kind, fromText, fromName, toName, toText});
    }
}

bool TfrmEDennikPridaj::CheckControls()
{
    if (EntryForm::CheckControls())
        return true;
    // The category as the check found it decides the amounts saved; an
    // amount it moved is seen before anything is saved.
    m_moved = false;
    eDBClenenieChange();
    if (m_moved)
        return true;
    const bool prijem = !eDBPrijem->isHidden() && eDBPrijem->Value() != 0;
    const bool vydaj = !eDBVydaj->isHidden() && eDBVydaj->Value() != 0;
    if (prijem || vydaj)
        return false;
    ErrorMessage(kNoAmount, mtError);
    TIBCurrencyEdit* first = eDBPrijem->isHidden() ? eDBVydaj : eDBPrijem;
    first->setFocus(Qt::OtherFocusReason);
    first->selectAll();
    return true;
}

void TfrmEDennikPridaj::eDBPrijemChange()
{
    const QVariant kind = eDBClenenie->GetSKeyValue().isNull() ? QVariant() : eDBClenenie->GetSKeyValue2();
    if (!kind.isNull() && kind.isValid())
        return;
    if (eDBPrijem->Value() != 0)
        showAmounts(true, false);
    else if (eDBVydaj->Value() != 0)
        showAmounts(false, true);
    else
        showAmounts(true, true);
}

void TfrmEDennikPridaj::eDBClenenieExit()
{
    const QString popis = eDBClenenie->GetSKeyValue().isNull() ? QString() : eDBClenenie->GetSKeyValue3().toString();
    if (!popis.isEmpty() && eDBPopis->text().isEmpty())
        eDBPopis->setText(popis);
}

void TfrmEDennikPridaj::ClearAll()
{
    EntryForm::ClearAll();
    eDBPrijem->Clear();
    eDBVydaj->Clear();
    eDBDruhDokladu->FindIt(framework::RememberedValue(this, QString::fromLatin1(kRememberedDruhDokladu), 0));
    eDBDatum->setDate(QDate::currentDate());
    eDBClenenieChange();
}

void TfrmEDennikPridaj::RecordRead(fb::Query& row)
{
    // An empty amount shows as 0.
    for (auto [column, edit] : {std::pair{u"PRIJEM"_s, eDBPrijem}, std::pair{u"VYDAJ"_s, eDBVydaj}}) {
        const fb::Field f = row.field(column);
        edit->setDataValue(f.isNull() ? QVariant(0) : QVariant(f.asString()));
    }
    // A stored entry keeps its amounts: one in the column its category hides
    // (its kind changed since) stays shown, so it is saved as it was.
    m_reading = true;
    eDBClenenieChange();
    m_reading = false;
    if ((eDBPrijem->isHidden() && eDBPrijem->Value() != 0) || (eDBVydaj->isHidden() && eDBVydaj->Value() != 0))
        showAmounts(true, true);
}

void TfrmEDennikPridaj::done(int result)
{
    // A copy is in add mode by now.
    if (Tag == framework::emAdd && (result == mrOk || result == mrRetry))
        framework::RememberValue(this, QString::fromLatin1(kRememberedDruhDokladu), eDBDruhDokladu->GetSKeyValue());
    EntryForm::done(result);
}
