/*
 * Implements the date field on top of StampEdit. The date lives in m_date, and showValue renders
 * it as text: eight bare digits while editing, dotted otherwise. Typed text becomes m_date only
 * through ConvertDate, which passes the text, the field's current date and today to
 * parseDateEntry. IsError runs that conversion, then the required check, then the MinDate and
 * MaxDate bounds, and brings the focus back through m_tracker before each message. The calendar
 * button and a double click are the other ways to set the date.
 */
#include "controls/date_edit.h"

#include "controls/date_entry.h"
#include "controls/month_calendar.h"
#include "core/dates.h"

#include <QDateTime>
#include <QLocale>

namespace {
constexpr int kWidth = 105;
constexpr int kDigits = 8;

// Only a QDate or QDateTime gives a date; any other type, text included, gives an invalid QDate,
// which the field shows as empty.
QDate toDate(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return {};
}

} // namespace

// A new field starts on today's date rather than empty.
TIBDate::TIBDate(QWidget* parent)
    : StampEdit({kWidth, kDigits, true}, parent)
    , m_date(QDate::currentDate())
{
    showValue();
}

TIBDate::~TIBDate() = default;

QVariant TIBDate::Date() const
{
    return m_date.isValid() ? QVariant(m_date) : QVariant();
}

void TIBDate::setDate(const QVariant& date)
{
    m_date = toDate(date);
    showValue();
}

void TIBDate::setDataValue(const QVariant& value)
{
    // Text goes through QVariant::toDate, which reads ISO form; text it cannot read gives an
    // invalid date and so empties the field.
    setDate(value.typeId() == QMetaType::QString ? QVariant(value.toDate()) : value);
}

void TIBDate::Clear()
{
    m_date = QDate();
    showValue();
}

// The editing format has no separators, so the user types the digits only.
void TIBDate::showValue()
{
    if (!m_date.isValid())
        setText(QString());
    else
        setText(m_date.toString(editing() ? QStringLiteral("ddMMyyyy") : QStringLiteral("dd.MM.yyyy")));
}

void TIBDate::setNow()
{
    // Only m_date changes here; nothing in this method redraws the text.
    m_date = QDate::currentDate();
}

bool TIBDate::acceptsSign(QChar ch) const
{
    return ch == QLatin1Char('+') || ch == QLatin1Char('-');
}

bool TIBDate::ConvertDate(bool quiet)
{
    // A missing part is filled from m_date, so typing only a day keeps the month and year the
    // field already held.
    const controls::DateEntry entry = controls::parseDateEntry(text(), m_date, QDate::currentDate());
    switch (entry.status) {
    case controls::DateEntry::Ok:
        m_date = entry.date;
        showValue();
        return true;
    case controls::DateEntry::NoDateToShift:
        if (!quiet)
            message(QStringLiteral("Nebol zadaný žiadny dátum! Funkciu nie je možné vykonať."));
        return false;
    case controls::DateEntry::UnknownCommand:
        if (!quiet)
            message(QStringLiteral("Neznámy príkaz!\r\n\r\nMusíte použiť napr. +13 alebo -7."));
        return false;
    case controls::DateEntry::Invalid:
        if (!quiet)
            message(QStringLiteral("Nesprávny dátum! Opravte hodnotu."));
        // After an invalid entry the text of the last good date is shown again, so the text
        // matches m_date.
        showValue();
        return false;
    }
    return false;
}

// Non-empty text must convert. Empty text fails only when the field is required and writable;
// otherwise it empties the date. Each failure pulls the focus back before the message, so the
// message box returns the focus here.
bool TIBDate::IsError()
{
    if (!text().trimmed().isEmpty()) {
        if (!ConvertDate(false)) {
            m_tracker.takeFocus();
            return true;
        }
    } else if (m_required && !m_readOnly) {
        m_tracker.takeFocus();
        message(QStringLiteral("Povinný údaj. Položka musí byť zadaná!"));
        return true;
    } else {
        // Blank text that is allowed means no date, even if m_date held one before.
        m_date = QDate();
    }
    if (!m_readOnly && m_date.isValid()) {
        // The bounds go through toDate, so a bound given as text is ignored.
        const QDate min = toDate(MinDate);
        const QDate max = toDate(MaxDate);
        if (min.isValid() && m_date < min) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný dátum je menší ako je povolené! (%1)")
                        .arg(QLocale().toString(min, QLocale::ShortFormat)));
            return true;
        }
        if (max.isValid() && m_date > max) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný dátum je väčší ako je povolené! (%1)")
                        .arg(QLocale().toString(max, QLocale::ShortFormat)));
            return true;
        }
    }
    return false;
}

void TIBDate::ownButtonAction()
{
    const controls::DateEntry entry = controls::parseDateEntry(text(), m_date, QDate::currentDate());
    TfrmMonthCalendar calendar(this);
    // The calendar opens on the typed date when it parses, else on today.
    calendar.setDate(entry.status == controls::DateEntry::Ok ? entry.date : QDate::currentDate());
    if (calendar.exec() != QDialog::Accepted)
        return;
    m_date = calendar.date();
    showValue();
    if (editing())
        selectAll();
}

void TIBDate::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A handler set on OnDblClick takes the double click entirely. Otherwise a writable field
    // takes today, and only a read-only field gets the line edit's own double click.
    if (OnDblClick) {
        OnDblClick(this);
        return;
    }
    if (!m_readOnly) {
        takeNow();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void Vymen_Datumy(TIBDate& first, TIBDate& second)
{
    QDate a = first.Date().toDate();
    QDate b = second.Date().toDate();
    // The date overload works on the two copies and answers whether it exchanged them; only then
    // are the fields rewritten.
    if (::Vymen_Datumy(a, b)) {
        first.setDate(a);
        second.setDate(b);
    }
}
