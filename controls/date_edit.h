#pragma once

#include "controls/stamp_edit.h"

#include <QDate>

class QToolButton;

// The date field of the entry forms. Shows dd.mm.yyyy; while a writable field
// has the focus it holds the eight digits ddmmyyyy, so the user types digits
// only, or a shift such as +13 or -7; F5 gives today; the "..." button (or
// Ctrl+Enter) opens the calendar.
class TIBDate : public controls::StampEdit {
    Q_OBJECT
public:
    explicit TIBDate(QWidget* parent = nullptr);
    ~TIBDate() override;

    // A QDate, or null for no date. Writing null, 0 or an invalid date empties the field.
    QVariant Date() const;
    void setDate(const QVariant& date);
    QVariant MinDate;
    QVariant MaxDate;

    TNotifyEvent OnDblClick;  // replaces taking today on a double click

    // --- the data control: the date ---
    controls::DataKind dataKind() const override { return controls::DataKind::Date; }
    QVariant dataValue() const override { return Date(); }
    // A QDate or QDateTime, or a date in ISO text; anything else empties the field.
    void setDataValue(const QVariant& value) override;
    void Clear() override;

    bool IsError() override;
    bool InFormCheck() const override { return true; }
    // Reads the text into the date; true on success. Unless quiet, a failure says why.
    bool ConvertDate(bool quiet);

    // The embedded button's action, also run by Ctrl+Enter.
    void ButtonClick() { pressButton(); }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void showValue() override;
    void setNow() override;
    void rememberEntry() override { m_entryDate = m_date; }
    bool changedSinceEntry() const override { return m_date != m_entryDate; }
    bool acceptsSign(QChar ch) const override;
    void ownButtonAction() override;

    QDate m_date;
    QDate m_entryDate;
};

// When the first field holds a later date than the second, the two exchange
// their dates, so a from-to filter is always in order. A field without a date
// leaves both alone: an open end of a range is not a later date.
void Vymen_Datumy(TIBDate& first, TIBDate& second);
