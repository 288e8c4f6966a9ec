#pragma once

#include "controls/control_state.h"

#include <QCheckBox>

// The check box of the settings, rights and flags: caption on the left, aqua
// while focused, any digit of the numeric keypad toggles it, Enter moves on.
class TIBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TIBCheckBox(QWidget* parent = nullptr);
    explicit TIBCheckBox(const QString& caption, QWidget* parent = nullptr);

    // 1 when ticked, 0 when not.
    int CheckedValue() const { return isChecked() ? 1 : 0; }
    void setCheckedValue(int value) { setChecked(value == 1); }

    TKeyEvent OnKeyDown;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    QVariant Tag = 0;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    controls::FocusTracker m_tracker{this};
    QColor m_savedColor;
    bool m_exitFired = false;
};
