#pragma once

#include "controls/control_state.h"

#include <QDate>
#include <QLineEdit>

namespace controls {
class EmbeddedButton;
}
class QToolButton;

// The date field of the entry forms. Shows dd.mm.yyyy; while a writable field
// has the focus it holds the eight digits ddmmyyyy, so the user types digits
// only, or a shift such as +13 or -7; F5 gives today; the "..." button (or
// Ctrl+Enter) opens the calendar.
class TIBDate : public QLineEdit, public controls::ValidatedControl {
    Q_OBJECT
public:
    explicit TIBDate(QWidget* parent = nullptr);
    ~TIBDate() override;

    // A QDate, or null for no date. Writing null, 0 or an invalid date empties the field.
    QVariant Date() const;
    void setDate(const QVariant& date);
    QVariant MinDate;
    QVariant MaxDate;
    QVariant Tag = 0;

    bool Required() const { return m_required; }
    void setRequired(bool required);
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnExit;
    TNotifyEvent OnEnter;
    TNotifyEvent OnChange;
    TKeyEvent OnKeyDown;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;     // replaces taking today on a double click
    TNotifyEvent OnButtonClick;  // replaces the calendar

    void Clear();
    bool IsError() override;
    // Reads the text into the date; true on success. Unless quiet, a failure says why.
    bool ConvertDate(bool quiet);
    bool Modified() const { return m_modified; }

    // The embedded button's action, also run by Ctrl+Enter.
    void ButtonClick();
    QToolButton* button() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Entered, even while a modal window (the calendar, a message) has the focus.
    bool editing() const { return m_tracker.entered() && !m_readOnly; }
    void showDate();
    void setToday();
    void message(const QString& text);
    void DoEnter();
    void DoExit();
    void updateColor();

    controls::FocusTracker m_tracker{this};
    controls::EmbeddedButton* m_button;
    QDate m_date;
    QDate m_entryDate;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_modified = false;
};

// When the first field holds a later date than the second, the two exchange
// their dates, so a from-to filter is always in order. A field without a date
// leaves both alone: an open end of a range is not a later date.
void Vymen_Datumy(TIBDate& first, TIBDate& second);
