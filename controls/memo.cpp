/*
 * A plain-text memo that serves as a text data control. While it is writable and focused its
 * background turns to kFocusColor, and the saved colour comes back when it is left. It handles
 * Enter, Ctrl+Enter and Ctrl+A itself. m_tracker decides which focus events count as a real entry
 * or exit, so that OnEnter, OnExit and the colour swaps pair up. hideEvent resets the tracker.
 */
#include "controls/memo.h"

#include "controls/text_input.h"

#include <QKeyEvent>

TIBMemo::TIBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    setFont(controls::dataEntryFont());
    controls::GuardPlainText(this);
    // Calling the override here sets the interaction flags, focus policy and background for the
    // writable state from the start.
    setReadOnly(false);
}

void TIBMemo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    QPlainTextEdit::setReadOnly(readOnly);
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
    // The background is left alone while a writable memo is focused and entered, so the focus
    // colour survives. Otherwise read-only gets the button-face colour and writable gets the
    // window colour.
    if (!(hasFocus() && m_tracker.entered() && !readOnly))
        controls::setBackground(this, readOnly ? controls::buttonFaceColor() : controls::windowColor());
}

void TIBMemo::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown) {
        int key = event->key();
        OnKeyDown(this, key, event->modifiers());
        // OnKeyDown can swallow the key by setting it to 0. Any other change it makes is ignored,
        // since the checks below read event->key() again.
        if (key == 0) {
            event->accept();
            return;
        }
    }
    const Qt::KeyboardModifiers mods = controls::plainModifiers(event);
    if (event->key() == Qt::Key_A && mods == Qt::ControlModifier) {
        event->accept();
        selectAll();
        return;
    }
    // Plain Enter moves the focus on. Ctrl+Enter inserts a newline unless the memo is read-only.
    // Enter with any other modifiers falls through to QPlainTextEdit.
    if (controls::isEnterKey(event)) {
        if (mods == Qt::NoModifier) {
            event->accept();
            focusNextChild();
            return;
        }
        if (mods == Qt::ControlModifier) {
            event->accept();
            if (!m_readOnly)
                insertPlainText(QStringLiteral("\n"));
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TIBMemo::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!m_tracker.entering(event))
        return;
    if (!m_readOnly) {
        // The current colour is saved just before the focus colour is painted, so focusOutEvent
        // restores exactly that colour.
        m_savedColor = controls::backgroundOf(this);
        controls::setBackground(this, controls::kFocusColor);
    }
    if (OnEnter)
        OnEnter(this);
}

void TIBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (!m_tracker.leaving(event))
        return;
    if (!m_readOnly)
        controls::setBackground(this, m_savedColor);
    if (OnExit)
        OnExit(this);
}

void TIBMemo::hideEvent(QHideEvent* event)
{
    QPlainTextEdit::hideEvent(event);
    // Hiding while entered resets the tracker and the colour without calling OnExit, so the next
    // focus counts as a fresh entry.
    if (m_tracker.entered()) {
        m_tracker.reset();
        controls::setBackground(this, m_readOnly ? controls::buttonFaceColor() : controls::windowColor());
    }
}
