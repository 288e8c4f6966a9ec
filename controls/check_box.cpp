/*
 * A flag check box that turns aqua while it really holds the focus and puts the saved colour back
 * on a real exit or when it is hidden. Focus events pass through FocusTracker, so only the entries
 * and exits it accepts fire OnEnter, OnExit and the colour change. Enter fires OnExit at once and
 * moves to the next control. m_exitFired keeps the focus-out caused by that move from firing
 * OnExit a second time.
 */
#include "controls/check_box.h"

#include <QApplication>
#include <QKeyEvent>

TIBCheckBox::TIBCheckBox(QWidget* parent)
    : TIBCheckBox(QString(), parent)
{
}

TIBCheckBox::TIBCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
    // Right-to-left places the caption to the left of the box.
    setLayoutDirection(Qt::RightToLeft);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void TIBCheckBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEnabled(!readOnly);
}

void TIBCheckBox::keyPressEvent(QKeyEvent* event)
{
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const Qt::KeyboardModifiers mods = controls::plainModifiers(event);
    bool handled = false;
    // Only keypad digits toggle the box; main-row digits go to QCheckBox as usual.
    if (keypad && mods == Qt::NoModifier && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        toggle();
        handled = true;
    } else if (controls::isEnterKey(event) && mods == Qt::NoModifier) {
        // The form's exit handler runs now, not again when the focus moves.
        if (OnExit)
            OnExit(this);
        m_exitFired = true;
        focusNextChild();
        m_exitFired = false;
        handled = true;
    }
    if (!handled)
        QCheckBox::keyPressEvent(event);
    else
        event->accept();
    // OnKeyDown is told of every key after the box has acted on it.
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
    }
}

void TIBCheckBox::focusInEvent(QFocusEvent* event)
{
    QCheckBox::focusInEvent(event);
    if (!m_tracker.entering(event))
        return;
    // The Window colour is saved before the box is painted aqua, so the exit can restore whatever
    // colour was there.
    m_savedColor = controls::backgroundOf(this, QPalette::Window);
    controls::setBackground(this, controls::kFocusColor, QPalette::Window);
    if (OnEnter)
        OnEnter(this);
}

void TIBCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    if (!m_tracker.leaving(event))
        return;
    controls::setBackground(this, m_savedColor, QPalette::Window);
    if (OnExit && !m_exitFired)
        OnExit(this);
    // If the focus went nowhere while the window is still shown, the box takes the focus back when
    // it can.
    if (!QApplication::focusWidget() && window()->isVisible() && controls::canTakeFocus(this))
        setFocus(Qt::OtherFocusReason);
}

void TIBCheckBox::hideEvent(QHideEvent* event)
{
    QCheckBox::hideEvent(event);
    // A box hidden while focused forgets its entry and gets its colour back, so the next focus-in
    // counts as a fresh entry.
    if (m_tracker.entered()) {
        m_tracker.reset();
        controls::setBackground(this, m_savedColor, QPalette::Window);
    }
}
