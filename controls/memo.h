#pragma once

#include "controls/control_state.h"

#include <QPlainTextEdit>

// The memo of notes and descriptions: aqua while a writable memo has the
// focus; Enter moves on to the next control (Ctrl+Enter starts a new line);
// Ctrl+A selects everything. A read-only memo still lets its text be copied.
class TIBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TIBMemo(QWidget* parent = nullptr);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    QVariant Tag = 0;

    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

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
