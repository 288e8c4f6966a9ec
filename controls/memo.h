#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/wait_cursor.h"
#include "controls/focus_tracker.h"
#include "controls/data_control.h"

#include <QPlainTextEdit>

// The memo of notes and descriptions: aqua while a writable memo has the
// focus; Enter moves on to the next control (Ctrl+Enter starts a new line);
// Ctrl+A selects everything. A read-only memo still lets its text be copied.
class TIBMemo : public QPlainTextEdit, public controls::DataControl {
    Q_OBJECT
public:
    explicit TIBMemo(QWidget* parent = nullptr);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    QVariant Tag = 0;

    bool ReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override;

    // --- the data control: the text; never required, not asked by the form's check ---
    controls::DataKind dataKind() const override { return controls::DataKind::Text; }
    QVariant dataValue() const override { return toPlainText(); }
    void setDataValue(const QVariant& value) override { setPlainText(value.toString()); }
    void Clear() override { clear(); }
    bool Required() const override { return false; }
    void setRequired(bool) override {}
    bool IsEmpty() const override { return toPlainText().trimmed().isEmpty(); }
    bool IsError() override { return false; }
    bool InFormCheck() const override { return false; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    controls::FocusTracker m_tracker{this};
    QColor m_savedColor;
    bool m_readOnly = false;
};
