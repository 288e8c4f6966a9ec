#pragma once

#include "controls/control_colors.h"
#include "controls/control_events.h"
#include "controls/control_keys.h"
#include "controls/wait_cursor.h"
#include "controls/focus_tracker.h"

#include <QPushButton>

// The push button of the entry and list windows: bold, 97 pixels wide, aqua
// while it has the focus. The validated controls skip their checks when the
// focus moves to a button whose Cancel is set (the "&Nezapíš" of the forms).
class TKvoBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TKvoBtn(QWidget* parent = nullptr);
    explicit TKvoBtn(const QString& caption, QWidget* parent = nullptr);

    bool Cancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    QVariant Tag = 0;

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void leave();

    controls::FocusTracker m_tracker{this};
    QColor m_savedColor;
    bool m_cancel = false;
};
