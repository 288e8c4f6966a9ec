/*
 * Maps a control's state to a background colour, taken from the application palette or from the
 * fixed constants. ErrorFlash is a scoped object that paints a widget red with white text while it
 * lives and restores the widget's own palette, or the inherited one, when it ends.
 */
#include "controls/control_colors.h"

#include <QApplication>
#include <QWidget>

namespace controls {

QColor windowColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor buttonFaceColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor restingColor(bool required, bool readOnly)
{
    // Read-only wins over required, so a required read-only field shows the button face, not
    // yellow.
    if (readOnly)
        return buttonFaceColor();
    return required ? kRequiredColor : windowColor();
}

QColor focusColor(bool required)
{
    return required ? kFocusRequiredColor : kFocusColor;
}

QFont dataEntryFont()
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

QColor backgroundOf(const QWidget* widget, QPalette::ColorRole role)
{
    return widget->palette().color(QPalette::Active, role);
}

void setBackground(QWidget* widget, const QColor& color, QPalette::ColorRole role)
{
    QPalette p = widget->palette();
    // Skips only when the widget already has its own palette with this colour. A widget still on
    // the inherited palette is given its own even when the colour matches.
    if (p.color(QPalette::Active, role) == color && widget->testAttribute(Qt::WA_SetPalette))
        return;
    p.setColor(role, color);
    widget->setPalette(p);
}

ErrorFlash::ErrorFlash(QWidget* widget)
    : m_widget(widget)
    , m_saved(widget->palette())
    , m_hadPalette(widget->testAttribute(Qt::WA_SetPalette))
{
    QPalette p = m_saved;
    p.setColor(QPalette::Base, kErrorColor);
    p.setColor(QPalette::Text, kErrorTextColor);
    widget->setPalette(p);
    // Repaints at once so the red shows before a modal message blocks painting.
    widget->repaint();
}

ErrorFlash::~ErrorFlash()
{
    // The QPointer is null if the widget was destroyed while the message was shown.
    if (!m_widget)
        return;
    // A widget that had no palette of its own gets an empty one back, so it follows the inherited
    // palette again.
    if (m_hadPalette)
        m_widget->setPalette(m_saved);
    else
        m_widget->setPalette(QPalette());
}

} // namespace controls
