/*
 * Builds the small button as a hidden child of a QLineEdit. setShown reserves room for it in the
 * edit's right text margin, and place sets it at the edit's right edge inside the frame.
 */
#include "controls/embedded_button.h"

#include <QLineEdit>

namespace controls {

EmbeddedButton::EmbeddedButton(QLineEdit* edit)
    : QToolButton(edit)
    , m_edit(edit)
{
    setText(QStringLiteral("..."));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    QFont f = font();
    // Two points smaller than the edit's font, but never below six.
    f.setPointSize(qMax(6, f.pointSize() - 2));
    setFont(f);
    hide();
}

void EmbeddedButton::setShown(bool shown)
{
    setVisible(shown);
    const QMargins m = m_edit->textMargins();
    // The right margin is the button width plus the two-pixel frame gap that place leaves: 18
    // pixels.
    m_edit->setTextMargins(m.left(), m.top(), shown ? kWidth + 2 : 0, m.bottom());
    place();
}

void EmbeddedButton::place()
{
    const int frame = 2;
    setGeometry(m_edit->width() - kWidth - frame, frame, kWidth, qMax(0, m_edit->height() - 2 * frame));
}

} // namespace controls
