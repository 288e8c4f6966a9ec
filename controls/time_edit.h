#pragma once

#include "controls/stamp_edit.h"

#include <QTime>

// The time-of-day field: hh:nn, the four digits hhnn while a writable field
// has the focus. F5 gives the current time; the button and Ctrl+Enter run the
// form's OnButtonClick only. Its checks run on every exit.
class TIBTime : public controls::StampEdit {
    Q_OBJECT
public:
    explicit TIBTime(QWidget* parent = nullptr);
    ~TIBTime() override;

    // A QTime, or null for no time.
    QVariant Time() const;
    void setTime(const QVariant& time);
    QVariant MinTime;
    QVariant MaxTime;

    // --- the data control: the time ---
    controls::DataKind dataKind() const override { return controls::DataKind::Time; }
    QVariant dataValue() const override { return Time(); }
    // A QTime or QDateTime, or a time in ISO text; anything else empties the field.
    void setDataValue(const QVariant& value) override;
    void Clear() override;
    // A form switched to viewing leaves the time field as it is.
    void setViewOnly() override {}

    // Runs on every exit; the form's check before a save does not ask it.
    bool IsError() override;
    bool InFormCheck() const override { return false; }
    bool ConvertTime(bool quiet);

private:
    // No time is held as hour 24, minute 61.
    static constexpr int kNoHour = 24;
    static constexpr int kNoMinute = 61;

    bool hasTime() const { return QTime::isValid(m_hour, m_minute, 0); }
    void showValue() override;
    void setNow() override;
    void rememberEntry() override { m_entryTime = Time().toTime(); }
    bool changedSinceEntry() const override { return Time().toTime() != m_entryTime; }

    int m_hour = kNoHour;
    int m_minute = kNoMinute;
    QTime m_entryTime;
};
