#pragma once

#include "controls/control_state.h"

#include <QLineEdit>
#include <QTime>

namespace controls {
class EmbeddedButton;
}
class QToolButton;

// The time-of-day field: hh:nn, the four digits hhnn while a writable field
// has the focus. F5 gives the current time; the button and Ctrl+Enter run the
// form's OnButtonClick only. Its checks run on every exit.
class TIBTime : public QLineEdit {
    Q_OBJECT
public:
    explicit TIBTime(QWidget* parent = nullptr);
    ~TIBTime() override;

    // A QTime, or null for no time.
    QVariant Time() const;
    void setTime(const QVariant& time);
    QVariant MinTime;
    QVariant MaxTime;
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
    TNotifyEvent OnButtonClick;

    void Clear();
    bool IsError();
    bool ConvertTime(bool quiet);
    bool Modified() const { return m_modified; }
    QToolButton* button() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // No time is held as hour 24, minute 61.
    static constexpr int kNoHour = 24;
    static constexpr int kNoMinute = 61;

    bool hasTime() const { return QTime::isValid(m_hour, m_minute, 0); }
    // Entered, even while a modal window (the calendar, a message) has the focus.
    bool editing() const { return m_tracker.entered() && !m_readOnly; }
    void showTime();
    void message(const QString& text);
    void buttonClick();
    void DoEnter();
    void DoExit();
    void updateColor();

    controls::FocusTracker m_tracker{this};
    controls::EmbeddedButton* m_button;
    int m_hour = kNoHour;
    int m_minute = kNoMinute;
    QTime m_entryTime;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_modified = false;
};
