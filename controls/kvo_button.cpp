/*
 * Implements the bold, fixed-width push button. A real focus entry, which FocusTracker tells apart
 * from a visit of a message box or popup, saves the button colour and paints the focus colour. A
 * real exit or a hide restores the saved colour. Enter without modifiers clicks the button.
 */
#include "controls/kvo_button.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {
constexpr int kWidth = 97;
}

TKvoBtn::TKvoBtn(QWidget* parent)
    : TKvoBtn(QString(), parent)
{
}

TKvoBtn::TKvoBtn(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Starts at the fixed width with the style's height; sizeHint keeps layouts from making it
    // narrower.
    resize(kWidth, sizeHint().height());
    // Forms are plain windows: Enter means this button, not a dialog default.
    setAutoDefault(false);
}

QSize TKvoBtn::sizeHint() const
{
    QSize s = QPushButton::sizeHint();
    s.setWidth(qMax(s.width(), kWidth));
    return s;
}

void TKvoBtn::focusInEvent(QFocusEvent* event)
{
    QPushButton::focusInEvent(event);
    // A focus coming back from a message box or popup is not an entry, so the saved colour is not
    // overwritten with the focus colour.
    if (!m_tracker.entering(event))
        return;
    m_savedColor = controls::backgroundOf(this, QPalette::Button);
    controls::setBackground(this, controls::kFocusColor, QPalette::Button);
    if (OnEnter)
        OnEnter(this);
}

void TKvoBtn::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    if (m_tracker.leaving(event))
        leave();
}

void TKvoBtn::hideEvent(QHideEvent* event)
{
    QPushButton::hideEvent(event);
    if (m_tracker.entered()) {
        // A button hidden while entered gets no exit, so the tracker is reset and the colour
        // restored here.
        m_tracker.reset();
        controls::setBackground(this, m_savedColor, QPalette::Button);
    }
}

void TKvoBtn::leave()
{
    controls::setBackground(this, m_savedColor, QPalette::Button);
    if (OnExit)
        OnExit(this);
}

void TKvoBtn::keyPressEvent(QKeyEvent* event)
{
    if (controls::isEnterKey(event) && controls::plainModifiers(event) == Qt::NoModifier) {
        event->accept();
        // click() emits clicked as a mouse click would, and the key goes no further.
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
