#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/focus_tracker.h"
#include "controls/data_control.h"

#include <QCheckBox>

// The check box of the settings, rights and flags: caption on the left, aqua
// while focused, any digit of the numeric keypad toggles it, Enter moves on.
class TIBCheckBox : public QCheckBox, public controls::DataControl {
    Q_OBJECT
public:
    explicit TIBCheckBox(QWidget* parent = nullptr);
    explicit TIBCheckBox(const QString& caption, QWidget* parent = nullptr);

    // 1 when ticked, 0 when not.
    int CheckedValue() const { return isChecked() ? 1 : 0; }
    void setCheckedValue(int value) { setChecked(value == 1); }

    // --- the data control: the flag; never required, not asked by the form's check ---
    controls::DataKind dataKind() const override { return controls::DataKind::Flag; }
    QVariant dataValue() const override { return CheckedValue(); }
    // 1 or true ticks it; anything else, null included, leaves it unticked.
    void setDataValue(const QVariant& value) override { setCheckedValue(value.toInt()); }
    void Clear() override { setChecked(false); }
    // A read-only check box is disabled: it has no read-only look of its own.
    bool ReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;
    bool Required() const override { return false; }
    void setRequired(bool) override {}
    bool IsEmpty() const override { return !isChecked(); }
    bool IsError() override { return false; }
    bool InFormCheck() const override { return false; }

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
    bool m_readOnly = false;
};
