/*
 * Recognises Enter from the main keyboard or the keypad, and drops the keypad flag so keypad keys
 * compare like plain ones.
 */
#include "controls/control_keys.h"

#include <QKeyEvent>
#include <QLocale>

namespace controls {

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers plainModifiers(const QKeyEvent* event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

QChar decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Falls back to ',' when the default locale gives no decimal point.
    return point.isEmpty() ? QLatin1Char(',') : point.at(0);
}

} // namespace controls
