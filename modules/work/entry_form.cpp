#include "modules/work/entry_form.h"

#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "core/kvo_unit.h"
#include "modules/addresses/lookup.h"
#include "platform/fb/query.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace modules::work {

std::optional<qint64> TotalCents(qint64 quantityCents, qint64 unitPriceCents)
{
    // Ten-thousandths, split so that wide entries never pass 64 bits before
    // the rounding: |q·p| = hi·100 + lo with both parts exact.
    const bool negative = (quantityCents < 0) != (unitPriceCents < 0);
    const quint64 q = quantityCents < 0 ? 0 - quint64(quantityCents) : quint64(quantityCents);
    const quint64 p = unitPriceCents < 0 ? 0 - quint64(unitPriceCents) : quint64(unitPriceCents);
    // q·p/100 rounded = q·(p/100) + round(q·(p%100)/100)
    quint64 whole = 0;
    if (__builtin_mul_overflow(q, p / 100, &whole))
        return std::nullopt;
    quint64 part = 0;
    if (__builtin_mul_overflow(q, p % 100, &part))
        return std::nullopt;
    quint64 cents = 0;
    if (__builtin_add_overflow(whole, (part + 50) / 100, &cents) || (part + 50) < part
        || cents > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return negative ? -qint64(cents) : qint64(cents);
}

} // namespace modules::work

namespace {

// "Cena spolu %1 sa do evidencie nezmestí: najviac je %2. …"
constexpr int kTotalTooLarge = 1061;

// The edit's amount in hundredths. Its value holds two decimals at most, and
// below 10^13 a double rounds back to the exact cent.
qint64 centsOf(const TIBCurrencyEdit* edit)
{
    return std::llround(edit->Value() * 100.0);
}

QString centsText(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return (cents < 0 ? u"-"_s : QString()) + QString::number(magnitude / 100) + u'.'
           + u"%1"_s.arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString moneyText(qint64 cents)
{
    const QLocale locale;
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return (cents < 0 ? locale.negativeSign() : QString()) + locale.toString(magnitude / 100) + locale.decimalPoint()
           + u"%1"_s.arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

TfrmEVykonyPridaj::TfrmEVykonyPridaj(fb::Database& db, QWidget* parent)
    : EntryForm(db, parent)
{
    setObjectName(u"frmEVykonyPridaj"_s);
    CaptionAdd = u"Pridanie výkonu"_s;
    CaptionEdit = u"Oprava výkonu"_s;
    CaptionView = u"Zobrazenie výkonu"_s;
    CaptionCopy = u"Kópia výkonu"_s;
    Table = u"vykony"_s;
    ReadSql = {u"SELECT DATUM,ADRESAR,ROZSAH,CENA_MJ,CENA,POZNAMKA"_s, u"FROM VYKONY where jedin=:JEDIN"_s};
    InsertSql = {u"INSERT INTO VYKONY (JEDIN,DATUM,ADRESAR,ROZSAH,CENA_MJ,"_s,
                 u"CENA,POPIS,POZNAMKA)VALUES (:JEDIN,:DATUM,:ADRESAR,:ROZSAH,"_s,
                 u":CENA_MJ,:CENA,:POPIS,:POZNAMKA)"_s};
    UpdateSql = {u"UPDATE VYKONY SET DATUM=:DATUM,ADRESAR=:ADRESAR,"_s,
                 u"ROZSAH=:ROZSAH,CENA_MJ=:CENA_MJ,CENA=:CENA,POPIS=:POPIS,"_s, u"POZNAMKA=:POZNAMKA"_s,
                 u"WHERE JEDIN=:JEDIN"_s};

    eDBDatum = AddDate(u"eDBDatum"_s, u"Dátum:"_s, u"DATUM"_s).Required();
    eDBAdresar = modules::AddCustomerRow(*this, db, u"Zákazník:"_s).Button(btnDBAdresar).Lookup(lookupAdresar);
    // Quantity x unit price = total, on one line. Each is stored in a money
    // column of its own: no more than it holds.
    const double most = double(modules::work::kMaxAmountCents) / 100;
    AddLine(u"Rozsah:"_s, [&] {
        // A discount is a negative unit price; an amount of work is never below zero.
        eDBRozsah = AddAmount(u"eDBRozsah"_s, {}, u"ROZSAH"_s, most).NoNegative().Required();
        eDBCenaMJ = AddAmount(u"eDBCenaMJ"_s, u"x"_s, u"CENA_MJ"_s, most).Required();
        // Shows any product whole, also one too large to be saved.
        eDBCena = AddAmount(u"eDBCena"_s, u"="_s, u"CENA"_s, most)
                      .Set(&TIBCurrencyEdit::setMaxLength, 0)
                      .ReadOnly()
                      .Focus(Qt::NoFocus);
    });
    eDBRozsah->OnChange = [this](QObject*) { eDBRozsahChange(); };
    eDBCenaMJ->OnChange = [this](QObject*) { eDBRozsahChange(); };
    eDBPoznamka = AddMemo(u"eDBPoznamka"_s, u"Popis:"_s, u"POZNAMKA"_s, 110).Group(gbPoznamka, u"gbPoznamka"_s);
    // The list shows the beginning of the text; the whole of it is the note.
    Bind(u"POPIS"_s, eDBPoznamka, 75);
}

void TfrmEVykonyPridaj::ClearAll()
{
    EntryForm::ClearAll();
    eDBDatum->setDate(QDate::currentDate());
}

void TfrmEVykonyPridaj::eDBRozsahChange()
{
    // The edits reformat their text on entering and leaving; only a new
    // value makes a new total.
    const std::pair<qint64, qint64> factors{centsOf(eDBRozsah), centsOf(eDBCenaMJ)};
    if (factors == m_factors)
        return;
    m_factors = factors;
    const std::optional<qint64> total = modules::work::TotalCents(factors.first, factors.second);
    // Too large for any amount: shown as it is, the database refuses to store it.
    if (total)
        eDBCena->setDataValue(centsText(*total));
    else
        eDBCena->setDataValue(eDBRozsah->Value() * eDBCenaMJ->Value());
}

bool TfrmEVykonyPridaj::CheckControls()
{
    if (EntryForm::CheckControls())
        return true;
    for (TIBCurrencyEdit* e : {eDBRozsah, eDBCenaMJ}) {
        if (e->Value() >= -e->MaxValue)
            continue;
        PlainMessage(u"Zadaná hodnota je menšia ako povolená. (MinValue=%1)"_s.arg(moneyText(-modules::work::kMaxAmountCents)),
                     mtCustom);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        return true;
    }
    const std::optional<qint64> total = modules::work::TotalCents(centsOf(eDBRozsah), centsOf(eDBCenaMJ));
    if (total && *total <= modules::work::kMaxAmountCents && *total >= -modules::work::kMaxAmountCents)
        return false;
    const QString shown = total ? moneyText(*total) : QLocale().toString(eDBRozsah->Value() * eDBCenaMJ->Value(), 'f', 2);
    ErrorMessage(kTotalTooLarge, mtError, QStringList{shown, moneyText(modules::work::kMaxAmountCents)});
    eDBCenaMJ->setFocus(Qt::OtherFocusReason);
    eDBCenaMJ->selectAll();
    return true;
}

void TfrmEVykonyPridaj::DeriveValues()
{
    eDBRozsahChange();
}

void TfrmEVykonyPridaj::RecordRead(fb::Query& row)
{
    // The total as stored, even where it is not the product (changed behind
    // the program): it stays until the quantity or the unit price changes.
    const fb::Field cena = row.field(u"CENA"_s);
    if (cena.isNull())
        eDBCena->Clear();
    else
        eDBCena->setDataValue(cena.asString());
    m_factors = {centsOf(eDBRozsah), centsOf(eDBCenaMJ)};
}
