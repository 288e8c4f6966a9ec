/*
 * Implements the time field on StampEdit: the value lives in m_hour and m_minute, and showValue
 * writes it as HHmm while editing and HH:mm otherwise. ConvertTime parses the typed text through
 * parseTimeEntry, and IsError adds the required check and the MinTime and MaxTime range, taking
 * the focus back on each failure.
 */
#include "controls/time_edit.h"

#include "controls/date_entry.h"

#include <QDateTime>
#include <QLocale>

namespace {
constexpr int kWidth = 65;
// Four digits match the edited form HHmm.
constexpr int kDigits = 4;

QTime toTime(const QVariant& v)
{
    // Only a QDateTime, by its time part, or a QTime is read; any other type, text included, gives
    // an invalid QTime, that is no time.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    return {};
}

} // namespace

TIBTime::TIBTime(QWidget* parent)
    : StampEdit({kWidth, kDigits, false}, parent)
{
    // A new field starts with the current time, not empty.
    setTime(QTime::currentTime());
}

TIBTime::~TIBTime() = default;

QVariant TIBTime::Time() const
{
    return hasTime() ? QVariant(QTime(m_hour, m_minute)) : QVariant();
}

void TIBTime::setTime(const QVariant& time)
{
    const QTime t = toTime(time);
    // An invalid time sets both sentinels, which hasTime rejects because hour 24 is not valid.
    m_hour = t.isValid() ? t.hour() : kNoHour;
    m_minute = t.isValid() ? t.minute() : kNoMinute;
    showValue();
}

void TIBTime::setDataValue(const QVariant& value)
{
    // Text goes through QVariant::toTime; text that does not parse gives an invalid time and
    // empties the field.
    setTime(value.typeId() == QMetaType::QString ? QVariant(value.toTime()) : value);
}

void TIBTime::Clear()
{
    setTime(QVariant());
}

void TIBTime::showValue()
{
    if (!hasTime())
        setText(QString());
    else
        setText(QTime(m_hour, m_minute).toString(editing() ? QStringLiteral("HHmm") : QStringLiteral("HH:mm")));
}

bool TIBTime::ConvertTime(bool quiet)
{
    const QTime t = controls::parseTimeEntry(text(), m_hour, m_minute);
    if (!t.isValid()) {
        if (!quiet)
            message(QStringLiteral("Nesprávny čas! Opravte hodnotu."));
        // The held hour and minute are unchanged, so showValue replaces the bad text with the last
        // good value.
        showValue();
        return false;
    }
    m_hour = t.hour();
    m_minute = t.minute();
    showValue();
    return true;
}

bool TIBTime::IsError()
{
    // Typed text is converted; empty text fails only when required and writable, and otherwise
    // clears the held value.
    if (!text().trimmed().isEmpty()) {
        if (!ConvertTime(false)) {
            m_tracker.takeFocus();
            return true;
        }
    } else if (m_required && !m_readOnly) {
        m_tracker.takeFocus();
        message(QStringLiteral("Povinný údaj. Položka musí byť zadaná!"));
        return true;
    } else {
        m_hour = kNoHour;
        m_minute = kNoMinute;
    }
    if (!m_readOnly && hasTime()) {
        const QTime t(m_hour, m_minute);
        // A MinTime or MaxTime that toTime cannot read, for example null or text, sets no bound.
        const QTime min = toTime(MinTime);
        const QTime max = toTime(MaxTime);
        if (min.isValid() && t < min) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný čas je menší ako je povolené! (%1)")
                        .arg(QLocale().toString(min, QLocale::ShortFormat)));
            return true;
        }
        if (max.isValid() && t > max) {
            m_tracker.takeFocus();
            message(QStringLiteral("Zadaný čas je väčší ako je povolené! (%1)")
                        .arg(QLocale().toString(max, QLocale::ShortFormat)));
            return true;
        }
    }
    return false;
}

void TIBTime::setNow()
{
    // Seconds are dropped; the field holds hours and minutes only.
    const QTime now = QTime::currentTime();
    m_hour = now.hour();
    m_minute = now.minute();
}
